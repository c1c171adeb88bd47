#pragma once

#include <QFrame>
#include <QUrl>

class EngineContext;
class EnginePage;
class QLabel;
class QPushButton;

// The bar at the top of a view that says a window the page asked for by itself was not opened, and opens
// the last one such when the user asks. It goes when the user closes it or the page moves to another
// document. It sits beside the view, as the other overlays do, so a screen reader reads it. Its parts are
// made when it first has something to say.
class PopupBar final : public QFrame {
    Q_OBJECT
public:
    PopupBar(QWidget& view, EnginePage& page, EngineContext& engine);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeParts();
    void Blocked(const QUrl& url);
    void OpenLast();
    void Place();

    QWidget& view_;
    EngineContext& engine_;
    QLabel* text_ = nullptr;
    QPushButton* open_ = nullptr;
    QUrl last_;
    int count_ = 0;
};
