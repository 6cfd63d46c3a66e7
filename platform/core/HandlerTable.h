// Event handlers of a form, registered by name. A derived form that registers a handler under the
// name of a base form's handler replaces it for every binding made by the resources.
#pragma once

#include <QString>
#include <any>
#include <functional>
#include <map>

class THandlerTable {
public:
    template <class... Args>
    void Add(const QString& name, std::function<void(Args...)> handler) {
        handlers_[name] = std::move(handler);
    }

    // Empty when no handler has that name.
    const std::any* Find(const QString& name) const {
        auto it = handlers_.find(name);
        return it == handlers_.end() ? nullptr : &it->second;
    }

private:
    std::map<QString, std::any> handlers_;
};
