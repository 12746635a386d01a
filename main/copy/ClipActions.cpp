#include "main/copy/FieldTable.h"
#include "main/window/Form1.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace nuvela {

namespace {

// The four Clip buttons that copy two fields at once while their option is on.
struct CombinedDesign {
    QStringView ownKey;
    const QString& option;
    QLineEdit* Form1::*first;
    QLineEdit* Form1::*second;
};

const std::array<CombinedDesign, 4>& combinedDesigns()
{
    static const std::array<CombinedDesign, 4> designs{{
        {u"Namae2", keys::NOne, &Form1::Text1, &Form1::Text17},
        {u"Furigana2", keys::NOne, &Form1::Text2, &Form1::Text18},
        {u"JJusho1", keys::JOne, &Form1::Text5, &Form1::Text6},
        {u"KJusho1", keys::JOne, &Form1::Text10, &Form1::Text11},
    }};
    return designs;
}

const CombinedDesign* combinedDesignOf(const Field& field)
{
    for (const CombinedDesign& design : combinedDesigns()) {
        if (design.ownKey == field.key)
            return &design;
    }
    return nullptr;
}

void setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

void Form1::copyField(int row)
{
    setClipboardText((this->*fields()[row].box)->text());
}

void Form1::combinedCopy(int row)
{
    const Field& field = fields()[row];
    const CombinedDesign* design = combinedDesignOf(field);
    Store& store = services_.store;
    store.refresh();
    // A value other than 0 or 1 (only a hand edit makes one) copies nothing.
    const int option = store.readWholeNumber(keys::Setting, design->option, 0);
    if (option == 0)
        setClipboardText((this->*field.box)->text());
    else if (option == 1)
        setClipboardText((this->*design->first)->text() + (this->*design->second)->text());
}

void Form1::Command24_Click()
{
    const QString lines[] = {
        Text1->text() + Text17->text(),
        QStringLiteral("〒") + Text4->text(),
        QStringLiteral("住所:") + Text5->text() + Text6->text(),
        QStringLiteral("TEL:") + Text7->text(),
    };
    setClipboardText(QStringList(std::begin(lines), std::end(lines)).join(QStringLiteral("\r\n")));
}

void Form1::Command25_Click()
{
    const QString lines[] = {
        Text1->text() + Text17->text(),          Text8->text(),
        QStringLiteral("〒") + Text9->text(),    QStringLiteral("住所:") + Text10->text() + Text11->text(),
        QStringLiteral("TEL:") + Text12->text(),
    };
    setClipboardText(QStringList(std::begin(lines), std::end(lines)).join(QStringLiteral("\r\n")));
}

void Form1::connectCopyActions()
{
    for (int row = 0; row < static_cast<int>(fields().size()); ++row) {
        const Field& field = fields()[row];
        const bool combined = combinedDesignOf(field) != nullptr;
        const auto action = [this, row, combined] {
            if (ending_)
                return;
            if (combined)
                combinedCopy(row);
            else
                copyField(row);
        };
        connect(this->*field.clip, &QPushButton::clicked, this, action);
        connect(this->*field.item, &QAction::triggered, this, action);
    }
    const auto guarded = [this](void (Form1::*handler)()) {
        return [this, handler] {
            if (!ending_)
                (this->*handler)();
        };
    };
    connect(Command24, &QPushButton::clicked, this, guarded(&Form1::Command24_Click));
    connect(jpc, &QAction::triggered, this, guarded(&Form1::Command24_Click));
    connect(Command25, &QPushButton::clicked, this, guarded(&Form1::Command25_Click));
    connect(tpc, &QAction::triggered, this, guarded(&Form1::Command25_Click));
}

} // namespace nuvela
