// The help window: a topic of the help that a package ships as a resource ":/help/TOPIC.html",
// shown in a window of its own beside the screens (not modal; Escape closes it).
#pragma once

#include <QWidget>

class QTextBrowser;

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent);

    static QString ResourceOf(int topic);
    static bool HasTopic(int topic);
    // Shows the topic, brought to the front; its title is the page's.
    void ShowTopic(int topic);
    QTextBrowser& Browser() const { return *browser_; }

private:
    QTextBrowser* browser_;
};
