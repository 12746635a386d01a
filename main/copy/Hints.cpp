#include "main/copy/FieldTable.h"
#include "main/window/Form1.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nuvela {

namespace {

QString hintOf(Form1& form, const QWidget* over, Store& store, bool& known)
{
    known = true;
    if (!over)
        return QString();
    if (over == form.Command24)
        return QStringLiteral("氏名、郵便番号、住所、電話番号のコピー");
    if (over == form.Command25)
        return QStringLiteral("氏名、勤務先、郵便番号、住所、電話番号のコピー");
    if (over == form.Text16) {
        store.refresh();
        return store.read(keys::Setting, keys::Mes, QStringLiteral("自由登録欄"));
    }
    for (const Field& field : fields()) {
        if (over == form.*field.box)
            return field.hint.toString();
    }
    known = false;
    return QString();
}

} // namespace

void Form1::showHint(QWidget* over)
{
    bool known = false;
    const QString hint = hintOf(*this, over, services_.store, known);
    if (!known)
        return;
    Label1->setText(hint);
    Label1->adjustSize();
}

} // namespace nuvela
