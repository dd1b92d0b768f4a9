#pragma once
// One column of the board: a stack of rings on its base (index 0 at the bottom), the next ring
// waiting at its top, at most one ring falling into it, and the exchange of its bottom ring with
// the mover below. Every exchange re-aligns the stack in three short steps.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "stage/ITorusContainer.h"

class StageController;
class Mover;
class Torus;

class Bucket : public engine::Component, public ITorusContainer {
  public:
    // Set in the bucket template.
    engine::Template torusPref;
    engine::Template gainGoldPref;
    float createTorusPosY_ = 0.0f;  // stage y in the template; bucket-local after Init

    void Init(StageController* stageManager, int capacity);
    void UpdateGame(float delayRate);
    void TorusMoving(float delayRate);
    void PrepareMovingTorus();
    void CreateWaitingTorus();
    void SetWaitTick();
    bool IsReached() const;
    bool HasSpace() const { return Count() < capacity_; }
    bool AddToTop(Torus* torus);
    bool AddToBottom(Torus* torus);
    Torus* GetFromBottom();
    bool RemoveAt(int index);
    engine::Routine AligningUp(int index, Torus* torus, bool checkLine);
    engine::Routine AligningDown(int index, bool checkLine);
    void ResetTorusPos(bool checkLine);
    int GetTorusTypeId(int index) const;
    void TorusShowHideAll(bool show);
    bool ShiftMover();
    // A move on this bucket. During play it happens at once; during the bucket's re-alignment one
    // move is kept and played when the re-alignment ends (unless a row check began then, or the
    // mover has slid away from this bucket: then it is dropped and refused); any other move during
    // a re-alignment or a row check is refused and the screen told so.
    void GestureUp();
    void GestureDown();
    enum class Move { None, Up, Down };
    Move keptMove() const { return keptMove_; }
    void DestroyTorus() override;

    int Count() const { return static_cast<int>(torusList_.size()); }
    int Capacity() const { return capacity_; }
    const std::vector<Torus*>& torusList() const { return torusList_; }
    Torus* waitingTorus() const { return waitingTorus_; }
    Torus* movingTorus() const { return movingTorus_; }
    float waitTick() const { return waitTick_; }
    float movingStartPosY() const { return movingStartPosY_; }
    float waitTorusCreateLine() const { return waitTorusCreateLine_; }

    int Id = -1;
    bool IsAligning = false;

  private:
    float LocalX() const;
    // During a re-alignment: keep the move if none is kept yet. True when the move was handled
    // (kept or refused), false when it can be made now.
    bool KeepOrRefuse(Move move, const char* name);
    void PlayKeptMove();
    void Refuse();
    // Whether the mover stands under this bucket now.
    bool MoverUnder() const;

    StageController* stageManager_ = nullptr;
    float movingStartPosY_ = 7.1f;
    float waitTorusCreateLine_ = 7.0f;
    std::vector<Torus*> torusList_;
    int capacity_ = 0;
    Mover* mover_ = nullptr;
    float waitTick_ = -1.0f;
    Torus* waitingTorus_ = nullptr;
    Torus* movingTorus_ = nullptr;
    int specialTorusRand_ = 100;
    int aligningLoop_ = 3;
    float aligningDelaySec_ = 0.02f;
    float aligningDist_ = 0.1f;
    Move keptMove_ = Move::None;
};
