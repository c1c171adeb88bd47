#include "platform/WebBrowser.h"

#include "platform/AnsiText.h"

#include <QResizeEvent>
#include <stdexcept>

namespace {

WebBrowser::BackendFactory& Factory() {
    static WebBrowser::BackendFactory factory;
    return factory;
}

bool IsValidUtf8(const QByteArray& bytes) {
    int expect = 0;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (expect > 0) {
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            --expect;
        } else if (c >= 0xF0 && c <= 0xF4) {
            expect = 3;
        } else if (c >= 0xE0) {
            expect = c <= 0xEF ? 2 : -1;
        } else if (c >= 0xC2) {
            expect = 1;
        } else if (c >= 0x80) {
            return false;
        }
        if (expect < 0) {
            return false;
        }
    }
    return expect == 0;
}

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {}

WebBrowser::~WebBrowser() = default;

void WebBrowser::SetBackendFactory(BackendFactory factory) {
    Factory() = std::move(factory);
}

WebBrowserBackend& WebBrowser::Backend() {
    if (!backend_) {
        if (!Factory()) {
            throw std::runtime_error("No browser engine is available");
        }
        backend_ = Factory()(*this);
        backend_->View()->setParent(this);
        backend_->View()->setGeometry(rect());
        backend_->View()->show();
    }
    return *backend_;
}

void WebBrowser::resizeEvent(QResizeEvent* event) {
    if (backend_) {
        backend_->View()->setGeometry(QRect(QPoint(0, 0), event->size()));
    }
    QWidget::resizeEvent(event);
}

QUrl WebBrowser::EncodeAddress(const QString& address) {
    QString ascii;
    ascii.reserve(address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        if (c.unicode() < 0x80) {
            ascii.append(c);
            continue;
        }
        // Keep surrogate pairs together so they convert as one character.
        qsizetype len = (c.isHighSurrogate() && i + 1 < address.size()) ? 2 : 1;
        const AnsiString bytes = ansi::FromWide(address.mid(i, len));
        i += len - 1;
        for (const char b : bytes) {
            ascii +=
                QStringLiteral("%%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return QUrl(ascii, QUrl::TolerantMode);
}

QString WebBrowser::ReportedAddress(const QUrl& url) {
    const QString encoded = url.toString(QUrl::FullyEncoded);
    QString out;
    out.reserve(encoded.size());
    qsizetype i = 0;
    while (i < encoded.size()) {
        // Collect a run of escapes of non-ASCII bytes and decode it as a whole.
        QByteArray run;
        qsizetype j = i;
        while (j + 2 < encoded.size() && encoded.at(j) == QLatin1Char('%')) {
            const int hi = HexValue(encoded.at(j + 1));
            const int lo = HexValue(encoded.at(j + 2));
            if (hi < 0 || lo < 0 || hi < 8) {
                break;
            }
            run.append(static_cast<char>(hi * 16 + lo));
            j += 3;
        }
        if (run.isEmpty()) {
            out.append(encoded.at(i));
            ++i;
            continue;
        }
        out += IsValidUtf8(run) ? QString::fromUtf8(run) : ansi::ToWide(run.toStdString());
        i = j;
    }
    return out;
}

void WebBrowser::Navigate(const QString& address) {
    const QUrl url = EncodeAddress(address);
    if (address.trimmed().isEmpty() || !url.isValid()) {
        throw std::runtime_error("The address is not valid: " + address.toStdString());
    }
    bool cancel = false;
    Q_EMIT BeforeNavigate2(ReportedAddress(url), &cancel);
    if (!cancel) {
        Backend().Load(url);
    }
}

bool WebBrowser::EngineNavigationRequest(const QUrl& url) {
    bool cancel = false;
    Q_EMIT BeforeNavigate2(ReportedAddress(url), &cancel);
    return !cancel;
}

void WebBrowser::EngineLoadFinished(const QUrl& url, bool ok) {
    if (!ok) {
        return;
    }
    hasDocument_ = true;
    Q_EMIT DocumentComplete(ReportedAddress(url));
}

void WebBrowser::SetBodyScroll(const QString& value) {
    if (!hasDocument_ || !backend_ || !backend_->HasBody()) {
        throw std::runtime_error("The document has no body object");
    }
    backend_->SetBodyScroll(value);
}
