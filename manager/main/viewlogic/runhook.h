#pragma once

#include <utility>

// Runs a step that another concern of the main window plugs in; an empty step is skipped.
template <class Hook, class... Args> void runHook(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}
