#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QWebEngineFindTextResult;
class QWebEngineView;

// The find bar of a pane: the text to find, where the current match stands among all ("第 n 项，共 m 项",
// or "找不到"), previous and next, close. Enter and F3 go to the next match, Shift with them to the previous,
// Esc closes the bar and clears the marks.
class FindBar final : public QFrame {
    Q_OBJECT
public:
    explicit FindBar(QWebEngineView& view);

    // Shows the bar with its text selected, searching again for a text it still holds.
    void Open();
    void Close();
    // Goes to the next match (the previous one backwards); opens the bar when it holds no text yet.
    void Step(bool forward);
    // Keeps the bar in the view's top right corner.
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search(bool forward);
    void ShowResult(const QWebEngineFindTextResult& result);

    QWebEngineView& view_;
    QLineEdit* text_;
    QLabel* count_;
};
