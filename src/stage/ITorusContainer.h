#pragma once
// Something that owns rings and can destroy all of them (a bucket).

class ITorusContainer {
  public:
    virtual ~ITorusContainer() = default;
    virtual void DestroyTorus() = 0;
};
