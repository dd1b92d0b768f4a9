#pragma once
// The result card the player shares: the difficulty, the best score and this game's score, drawn
// by a camera of its own into an offscreen picture. Sharing writes that picture as "share.png" in
// the data folder and hands it to the platform's share sheet with a message and the game's link.
//
// The card does not change while the game-over window stands, so its camera draws it once, in the
// frame after Init (not in the window's opening frame, which has enough to draw), and then rests:
// a frame with an offscreen picture to draw is drawn whole, a frame without one only where it
// changed.

#include <memory>
#include <string>

#include "data/LevelDifficulty.h"
#include "engine/core/Component.h"

namespace engine {
class Camera;
class RenderTexture;
class Text;
}  // namespace engine
class FirebaseConfig;
class QuestManager;

class ShareScreen : public engine::Component {
  public:
    static constexpr const char* kSubject = "Torello";
    static constexpr const char* kMessageFormat = "I scored {0} in Torello! Can you beat it?{1}";
    static constexpr const char* kFileName = "/share.png";

    // References set by the builder.
    engine::Text* lvDiff_ = nullptr;
    engine::Text* bestScore_ = nullptr;
    engine::Text* score_ = nullptr;
    engine::RenderTexture* rtScreenshot_ = nullptr;
    engine::Camera* camera_ = nullptr;  // the card's camera, on while the card waits to be drawn

    // The records the card reads; the application's roots when left null.
    QuestManager* questManager_ = nullptr;
    const FirebaseConfig* firebaseConfig_ = nullptr;

    void Init(LevelDifficulty diff, int score);
    // Writes the card and opens the share sheet; false when the picture could not be written.
    bool SaveToImage(int score);

    // The share message for a score and link.
    static std::string ShareMessage(int score, const std::string& shareUrl);
    static std::string ImagePath();
    // The translation key of a difficulty's name ("" for none).
    static const char* DifficultyKey(LevelDifficulty diff);

    // True from Init until the card has been drawn with what Init set.
    bool CardPending() const { return cardDraw_ != CardDraw::Done; }

  protected:
    void Update() override;

  private:
    enum class CardDraw { Done, NextFrame, Drawing };
    CardDraw cardDraw_ = CardDraw::Done;
    int64_t askedFrame_ = 0;
    uint64_t drawsWhenOn_ = 0;

    QuestManager* GetQuestManager() const;
    const FirebaseConfig* GetFirebaseConfig() const;
};

class GameStageManager;

// Pixels of the shared picture: a square card.
constexpr int kShareCardSize = 720;

// Dresses the stage's result-card object: its camera (far from the board, drawing only the card)
// with the offscreen picture, and the card itself. The object starts hidden.
ShareScreen* BuildShareScreen(GameStageManager& stage);
