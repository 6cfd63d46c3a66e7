// The runner's stand-in for a view: it draws nothing and only passes on that a form was shown, that
// a component went and that the screen cursor changed, so that the runner can number the instances
// of each form and tell a new form from a freed one that left its address behind.
#pragma once

#include <functional>

#include "core/ViewSink.h"

class TScenarioView final : public TViewSink {
public:
    TScenarioView(std::function<void(TForm&)> shown, std::function<void(TComponent&)> destroyed,
                  std::function<void(int)> cursor)
        : shown_(std::move(shown)), destroyed_(std::move(destroyed)), cursor_(std::move(cursor)) {}

    void ControlChanged(TControl&, TProp) override {}
    void FormShown(TForm& form) override { shown_(form); }
    void FormHidden(TForm&) override {}
    void FormActivated(TForm&) override {}
    void ComponentDestroyed(TComponent& component) override { destroyed_(component); }
    void CursorChanged(int cursor) override { cursor_(cursor); }

private:
    std::function<void(TForm&)> shown_;
    std::function<void(TComponent&)> destroyed_;
    std::function<void(int)> cursor_;
};
