#pragma once

#include <QObject>
#include <QPointer>

class HangWatch;
class QMessageBox;
class QWebEnginePage;

// Asks the user about a page that has stopped answering: 等待 (wait on) or 停止页面 (stop it). The box is
// modal to the page's own window alone and does not wait in a loop of its own, so the other windows and
// pages go on meanwhile; it goes away by itself once the page answers again.
class HangQuestion final : public QObject {
    Q_OBJECT
public:
    HangQuestion(QWebEnginePage& page, HangWatch& watch);
    ~HangQuestion() override;

    static QString Caption();

private:
    void Ask();
    void Close();

    QWebEnginePage& page_;
    HangWatch& watch_;
    QPointer<QMessageBox> box_;
};
