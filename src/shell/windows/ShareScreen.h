#pragma once
// The result card the player shares: the difficulty, the best score and this game's score, drawn
// by a camera of its own into an offscreen picture. Sharing writes that picture as "share.png" in
// the data folder and hands it to the platform's share sheet with a message and the game's link.
//
// The card is drawn only when it is shared: its camera rests otherwise, since a frame with an
// offscreen picture to draw is drawn whole (and the card's pictures resampled), while the
// game-over window's frames need only what changed on the screen.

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
    // The message's text key, and its English text where no text table is loaded.
    static constexpr const char* kMessageKey = "ui.share.message";
    static constexpr const char* kMessageFormat = "I scored {0} in Torello! Can you beat it? {1}";
    static constexpr const char* kFileName = "/share.png";

    // References set by the builder.
    engine::Text* lvDiff_ = nullptr;
    engine::Text* bestScore_ = nullptr;
    engine::Text* score_ = nullptr;
    engine::RenderTexture* rtScreenshot_ = nullptr;
    engine::Camera* camera_ = nullptr;  // the card's camera, on only while the card is drawn

    // The records the card reads; the application's roots when left null.
    QuestManager* questManager_ = nullptr;
    const FirebaseConfig* firebaseConfig_ = nullptr;

    void Init(LevelDifficulty diff, int score);
    // Writes the card and opens the share sheet; false when the picture could not be written.
    bool SaveToImage(int score);

    // The share message for a game's score and the link, in the player's language (every share
    // path builds its message here).
    static std::string ShareMessage(int score, const std::string& shareUrl);
    static std::string ImagePath();
    // The translation key of a difficulty's name ("" for none).
    static const char* DifficultyKey(LevelDifficulty diff);

  private:
    // Draws the card into its picture now (with the display's renderer; nothing without one).
    void DrawCard();

    QuestManager* GetQuestManager() const;
    const FirebaseConfig* GetFirebaseConfig() const;
};

class GameStageManager;

// Pixels of the shared picture: a square card.
constexpr int kShareCardSize = 720;

// Dresses the stage's result-card object: its camera (far from the board, drawing only the card)
// with the offscreen picture, and the card itself. The object starts hidden.
ShareScreen* BuildShareScreen(GameStageManager& stage);
