#include "platform/widgets/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcTranslations, "zarnik.translations")

int UseChineseForQtTexts(QCoreApplication& app) {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // The engine takes its interface language (and the pages' Accept-Language) from the default locale.
    QLocale::setDefault(chinese);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    int found = 0;
    for (const char* catalogue : {"qtbase", "qtwebengine"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(chinese, QLatin1String(catalogue), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            ++found;
        } else {
            qCWarning(lcTranslations, "no Chinese translation of Qt's %s texts in %s", catalogue,
                      qPrintable(folder));
            delete translator;
        }
    }
    return found;
}
