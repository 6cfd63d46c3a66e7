// Components: an owner, a name, owned components, and the resource hooks that set properties
// and bind events by name.
#pragma once

#include <QJsonValue>
#include <QString>
#include <any>
#include <functional>
#include <map>
#include <vector>

#include "Object.h"

class THandlerTable;
class TComponent;

[[noreturn]] void ThrowComponentNotFound(const TComponent& owner, const QString& name);

class TComponent : public TObject {
public:
    // The owner, when given, deletes this component when it is itself deleted.
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const QString& Name() const { return name_; }
    void SetName(const QString& name);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Looks among the components this one owns, by exact name.
    TComponent* FindComponent(const QString& name) const;
    const std::vector<TComponent*>& Components() const { return components_; }

    // True while a form resource is being applied to this component (values not yet consistent).
    bool Loading() const { return loading_; }

    // Resource hooks. Unknown names raise EResourceError so that a typo in a resource is loud.
    void SetPropertyFromResource(const QString& name, const QJsonValue& value);
    void BindEventFromResource(const QString& event, const QString& handler,
                               const THandlerTable& handlers);
    bool HasProperty(const QString& name) const { return properties_.count(name) != 0; }

    // Called once every property of the resource is set; the component makes its values
    // consistent here (clamping, derived state).
    void BeginLoading() { loading_ = true; }
    void EndLoading();

protected:
    using PropertySetter = std::function<void(const QJsonValue&)>;
    void DeclareProperty(const QString& name, PropertySetter setter);

    // Lets a resource bind the event slot to a handler whose signature is exactly the slot's.
    template <class Event>
    void DeclareEvent(const QString& name, Event& slot) {
        events_[name] = [&slot](const std::any& handler) { slot = std::any_cast<Event>(handler); };
    }

    virtual void Loaded() {}

private:
    void Insert(TComponent* child);
    void Remove(TComponent* child);

    TComponent* owner_ = nullptr;
    QString name_;
    int tag_ = 0;
    bool loading_ = false;
    bool destroying_ = false;
    std::vector<TComponent*> components_;
    std::map<QString, PropertySetter> properties_;
    std::map<QString, std::function<void(const std::any&)>> events_;
};

// Casts a found component to the class the caller expects, failing loudly otherwise.
template <class T>
T* FindAs(const TComponent& owner, const QString& name) {
    auto* found = dynamic_cast<T*>(owner.FindComponent(name));
    if (!found) ThrowComponentNotFound(owner, name);
    return found;
}
