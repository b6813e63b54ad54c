#pragma once

#include <QWidget>

#include <string_view>
#include <vector>

struct MainView;

// The controls Apply reads, by the names the apply table gives them, taken from the typed
// view once.
class ApplyControls {
public:
    explicit ApplyControls(const MainView& view);

    // The control of an apply row; nullptr for a name the table of controls lacks.
    QWidget* widget(std::string_view name) const;

private:
    struct Entry {
        std::string_view name;
        QWidget* widget;
    };
    std::vector<Entry> m_entries;
};
