#pragma once
// The tutorial player: one animated page per clip of its animation, stepped through with Next,
// with the page counter in the title ("How to play (2/4)"). Back returns to the main menu and Play,
// on the last page, starts an Easy game without items; both mark the tutorial as done, which pays
// its bonus once.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "shell/SceneType.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine
class Player;

class Tutorial : public engine::Component {
  public:
    // References set by the scene builder.
    engine::Animator* ani_ = nullptr;
    // Play shows on the last page only, in Next's place: Next (and Enter) goes through the pages,
    // and on the last page Enter plays.
    engine::Button* playButton_ = nullptr;
    engine::Button* nextButton_ = nullptr;
    engine::Text* title_ = nullptr;
    // The title's key (the label's translator); the label's own text serves when it is empty.
    std::string titleKey_;

    // The player record and the scene change; the application's roots when left empty.
    Player* player_ = nullptr;
    std::function<void(SceneType curr, SceneType next)> changeScene_;

    void TutorialByIndex();
    void OnNextButtonClick();
    void ShowPlayButton();
    void OnBackButtonClick();
    void OnPlayButtonClick();
    void PlayNormalButtonSound();

    int curClipIndex() const { return curClipIndex_; }
    const std::vector<std::string>& clipNameList() const { return clipNameList_; }
    const std::string& strTitle() const { return strTitle_; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    Player* GetPlayer() const;
    void ChangeScene(SceneType next);

    std::string strTitle_;
    int curClipIndex_ = 0;
    std::vector<std::string> clipNameList_;
};
