#pragma once

#include <QStringList>

class QWidget;

// How the shown controls of a fixed-position form lie relative to each other and to the client area,
// the relations a person sees whatever the exact pixels.
namespace nuvela::test {

// Pairs of shown controls with the same parent that overlap, as "Text1 & Command1". The controls
// inside a frame are compared with each other too. A label counts by the room its text takes.
QStringList overlappingControls(const QWidget& form);

// Shown controls that the edge of the form's client area cuts through.
QStringList controlsCutByTheEdge(const QWidget& form);

// Shown controls that lie wholly outside the form's client area.
QStringList controlsOutside(const QWidget& form);

} // namespace nuvela::test
