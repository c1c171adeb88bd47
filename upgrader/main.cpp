// The package's upgrader: updates the program through the desktop's package manager, then starts it.

#include "platform/widgets/Translations.h"
#include "resources/Skin.h"
#include "upgrader/Installation.h"
#include "upgrader/PackageKitService.h"
#include "upgrader/UpgraderWindow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    UseChineseForQtTexts(app);
    QApplication::setApplicationName(QStringLiteral("zarnik-upgrader"));
    skin::Apply(app);
    // Bounded wait for another package manager's lock; the tests shorten it.
    bool ok = false;
    // ok stays false when the variable is unset or not an integer, so the default lockWait in
    // Bounds is kept; zero and negative values are ignored as well.
    const int lockSeconds = qEnvironmentVariableIntValue("ZARNIK_UPGRADER_LOCK_WAIT", &ok);
    upgrader::UpgradeRun::Bounds bounds;
    if (ok && lockSeconds > 0) {
        bounds.lockWait = std::chrono::seconds(lockSeconds);
    }

    // The executable's own folder serves both to read the installation record and to start the
    // program afterwards.
    const QString folder = QCoreApplication::applicationDirPath();
    upgrader::PackageKitService service(QDBusConnection::systemBus());
    upgrader::UpgraderWindow window(
        service, upgrader::Installation::Read(folder, QStringLiteral(ZARNIK_SOURCES_FILE)), bounds,
        [folder](bool withoutCheck) { return upgrader::StartProgram(folder, withoutCheck); });
    window.adjustSize();
    // primaryScreen can be null when no screen is available; the window then keeps its default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    window.show();
    // Start follows show, so the window is already visible when its work begins.
    window.Start();
    return QApplication::exec();
}
