// The runner's stand-in for a view: it draws nothing and only passes on that a component went, so
// that the runner can tell a new screen from a freed one that left its address behind.
#pragma once

#include <functional>

#include "core/ViewSink.h"

class TScenarioView final : public TViewSink {
public:
    explicit TScenarioView(std::function<void(TComponent&)> destroyed)
        : destroyed_(std::move(destroyed)) {}

    void ControlChanged(TControl&, TProp) override {}
    void FormShown(TForm&) override {}
    void FormHidden(TForm&) override {}
    void FormActivated(TForm&) override {}
    void ComponentDestroyed(TComponent& component) override { destroyed_(component); }
    void CursorChanged(int) override {}

private:
    std::function<void(TComponent&)> destroyed_;
};
