#pragma once
// The result card the player shares: the difficulty, the best score and this game's score, drawn
// by a camera of its own into an offscreen picture. Sharing writes that picture as "share.png" in
// the data folder and hands it to the platform's share sheet with a message and the game's link.

#include <memory>
#include <string>

#include "data/LevelDifficulty.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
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
    // The card's camera and canvas: asleep but while the card is drawn for sharing.
    engine::GameObject* cardCamera_ = nullptr;
    engine::GameObject* cardCanvas_ = nullptr;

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

  private:
    QuestManager* GetQuestManager() const;
    const FirebaseConfig* GetFirebaseConfig() const;
};

class GameStageManager;

// Pixels of the shared picture: a square card.
constexpr int kShareCardSize = 720;

// Dresses the stage's result-card object: its camera (far from the board, drawing only the card)
// with the offscreen picture, and the card itself. The object starts hidden; the card's camera and
// canvas sleep until the card is shared, so the game-over window does not draw it in every frame.
ShareScreen* BuildShareScreen(GameStageManager& stage);
