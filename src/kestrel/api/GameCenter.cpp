/*
 * Holds the one game-service client and forwards to it, with a null check that turns calls into
 * no-ops while there is none. Initialize fills the pointer from the active family, and Shutdown
 * empties it, after which Initialize can create a client again.
 */
#include "kestrel/api/GameCenter.h"

#include "kestrel/api/ActiveFamily.h"

namespace Quillon::Kestrel::Api {

// Built on the first call, which C++ makes safe even when threads race to it.
GameCenter& GameCenter::Instance() {
    static GameCenter instance;
    return instance;
}

void GameCenter::Initialize(bool useSave) {
    // The first useSave wins: Initialize(false) followed by Initialize(true) leaves the client
    // started with false.
    if (client) return;
    // The family is asked at this moment, so one installed later does not replace the client.
    client = ActiveFamily().CreateGameCenterClient();
    if (client) client->Initialize(useSave);
}

bool GameCenter::IsActive() const {
    return client && client->IsActive();
}

void GameCenter::ShowAchievements() {
    if (client) client->ShowAchievements();
}

void GameCenter::AchievementUnlock(const std::string& name) {
    if (client) client->AchievementUnlock(name);
}

void GameCenter::AchievementIncrement(const std::string& name, int32_t numSteps, int32_t maximum) {
    if (client) client->AchievementIncrement(name, numSteps, maximum);
}

void GameCenter::AchievementSteps(const std::string& name, int32_t current, int32_t maximum) {
    if (client) client->AchievementSteps(name, current, maximum);
}

void GameCenter::ShowAllLeaderboards() {
    if (client) client->ShowAllLeaderboards();
}

void GameCenter::ShowLeaderboard(const std::string& name) {
    if (client) client->ShowLeaderboard(name);
}

void GameCenter::SubmitScore(const std::string& name, int64_t score) {
    if (client) client->SubmitScore(name, score);
}

void GameCenter::Save(const std::string& callbackObject, const std::string& filename,
                      const std::string& data) {
    if (client) client->Save(callbackObject, filename, data);
}

void GameCenter::Load(const std::string& callbackObject, const std::string& filename) {
    if (client) client->Load(callbackObject, filename);
}

// The fourth text selects this overload, which goes to SaveRequest instead of Save.
void GameCenter::Save(const std::string& callbackObject, const std::string& filename, const std::string& data,
                      const std::string& requestId) {
    if (client) client->SaveRequest(callbackObject, filename, data, requestId);
}

// Three texts mean different things by method: here the last is the request id, while in the
// three-text Save it is the data.
void GameCenter::Load(const std::string& callbackObject, const std::string& filename,
                      const std::string& requestId) {
    if (client) client->LoadRequest(callbackObject, filename, requestId);
}

}  // namespace Quillon::Kestrel::Api
