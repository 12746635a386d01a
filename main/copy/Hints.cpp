#include "main/copy/FieldTable.h"
#include "main/window/Form1.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace nuvela {

namespace {

// The hint for the place under the pointer; none for a control that leaves the hint line as it is.
std::optional<QString> hintOf(Form1& form, const QWidget* over, Store& store)
{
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
    return std::nullopt;
}

} // namespace

void Form1::showHint(QWidget* over)
{
    const std::optional<QString> hint = hintOf(*this, over, services_.store);
    if (!hint)
        return;
    Label1->setText(*hint);
    Label1->adjustSize();
}

} // namespace nuvela
