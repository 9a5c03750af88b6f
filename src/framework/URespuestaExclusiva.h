#pragma once
// The exclusive answers of the check-box groups, the same on the form's pages and the participant
// frame: a box just ticked unticks the other members of its group.
class QWidget;

namespace casillas {

// Nothing happens for a box that is not ticked or has no group. Unticking a member runs its own
// click rule (its toggled signal), so dependants clear in cascade.
void RespuestaExclusiva(QWidget* caja);

}  // namespace casillas
