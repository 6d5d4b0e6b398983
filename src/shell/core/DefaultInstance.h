#pragma once
// A plain object with one lazily created, lazily initialised instance (main thread only).
#include <memory>

class IInitializer {
  public:
    virtual ~IInitializer() = default;
    virtual bool HasInit() const = 0;
    virtual void SetHasInit(bool hasInit) = 0;
    virtual void Init() = 0;
};

template <class T>
class DefaultInstance : public IInitializer {
  public:
    static T* Default() {
        if (!_instance) _instance = std::make_unique<T>();
        if (!_instance->HasInit()) {
            _instance->Init();
            _instance->SetHasInit(true);
        }
        return _instance.get();
    }
    // Forgets the instance: the next Default() makes a new one.
    static void DestroyInstance() { _instance.reset(); }

    bool HasInit() const override { return _hasInit; }
    void SetHasInit(bool hasInit) override { _hasInit = hasInit; }
    void Init() override {}

  protected:
    bool _hasInit = false;

  private:
    inline static std::unique_ptr<T> _instance;
};
