/*
 * Maps a help topic number to an embedded HTML page and shows that page in a text browser filling
 * the window, reusing the same browser for each topic.
 */
#include "HelpWindow.h"

#include <QBoxLayout>
#include <QFile>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

THelpWindow::THelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("helpWindow"));
    browser_->setOpenExternalLinks(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(browser_);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    resize(560, 520);
}

QString THelpWindow::ResourceOf(int topic) {
    return QStringLiteral(":/help/%1.html").arg(topic);
}

bool THelpWindow::HasTopic(int topic) {
    return QFile::exists(ResourceOf(topic));
}

void THelpWindow::ShowTopic(int topic) {
    // QFile takes the bare resource path, while a QUrl needs the scheme: topic 12 becomes
    // "qrc:/help/12.html".
    browser_->setSource(QUrl(QStringLiteral("qrc") + ResourceOf(topic)));
    // Read after setSource, since the title belongs to the page just loaded.
    setWindowTitle(QStringLiteral("Ajuda - %1").arg(browser_->documentTitle()));
    show();
    raise();
    activateWindow();
}
