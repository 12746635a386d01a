#pragma once

#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace nuvela::test {

// Puts the text on Qt's clipboard as the real one does; whether it reaches other programs is set by the test.
class FakeClipboard final : public platform::Clipboard {
public:
    bool setText(const QString& text) override
    {
        QGuiApplication::clipboard()->setText(text);
        return reaches;
    }

    bool setTextToPaste(const QString& text, Claim claim) override
    {
        pasted.append(text);
        claims.append(claim);
        return setText(text);
    }

    std::unique_ptr<QMimeData> contents() override
    {
        auto copy = std::make_unique<QMimeData>();
        if (const QMimeData* held = QGuiApplication::clipboard()->mimeData()) {
            for (const QString& format : held->formats())
                copy->setData(format, held->data(format));
        }
        return copy;
    }

    void restore(std::unique_ptr<QMimeData> contents) override
    {
        ++restored;
        QGuiApplication::clipboard()->setMimeData(contents.release());
    }

    bool reaches = true;
    // The texts put on it for a paste, in order, and how often what it held was put back.
    QStringList pasted;
    QList<Claim> claims;
    int restored = 0;
};

} // namespace nuvela::test
