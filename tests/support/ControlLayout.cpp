#include "ControlLayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace nuvela::test {

namespace {

QList<const QWidget*> shownControls(const QWidget& parent)
{
    QList<const QWidget*> controls;
    for (const QWidget* child : parent.findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !child->isHidden())
            controls << child;
    }
    return controls;
}

// A label takes the room of its text: the designed box of a short caption may run under its neighbour.
QRect occupied(const QWidget& control)
{
    QRect place = control.geometry();
    if (qobject_cast<const QLabel*>(&control))
        place.setWidth(std::min(place.width(), control.sizeHint().width()));
    return place;
}

void collectOverlaps(const QWidget& parent, QStringList& overlaps)
{
    const QList<const QWidget*> controls = shownControls(parent);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (occupied(*controls[i]).intersects(occupied(*controls[j])))
                overlaps << controls[i]->objectName() + QStringLiteral(" & ") + controls[j]->objectName();
        }
        if (qobject_cast<const QGroupBox*>(controls[i]))
            collectOverlaps(*controls[i], overlaps);
    }
}

} // namespace

QStringList overlappingControls(const QWidget& form)
{
    QStringList overlaps;
    collectOverlaps(form, overlaps);
    return overlaps;
}

QStringList controlsCutByTheEdge(const QWidget& form)
{
    QStringList cut;
    for (const QWidget* control : shownControls(form)) {
        if (control->geometry().intersects(form.rect()) && !form.rect().contains(control->geometry()))
            cut << control->objectName();
    }
    return cut;
}

QStringList controlsOutside(const QWidget& form)
{
    QStringList outside;
    for (const QWidget* control : shownControls(form)) {
        if (!control->geometry().intersects(form.rect()))
            outside << control->objectName();
    }
    return outside;
}

} // namespace nuvela::test
