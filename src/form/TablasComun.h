#pragma once
// What the rules of the form's tables (row commands, financing tables, declaration and capital
// tables) share: a grid by name in the form or in the participant frame, reading and writing a
// field's text, running a command so that its failure is reported the same way whichever gesture
// started it, and the tool-bar icons. They reach the form through its rules context.
#include "form/ReglasFormulario.h"
#include "framework/UCampos.h"
#include "framework/UDefinicionTabla.h"
#include "framework/UIconosComando.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <functional>
#include <span>

class QAction;
class QObject;
class QToolBar;
class TStringAlignGrid;
class IPropietarioEditor;

namespace tablas {

// The text a field shows (edits, memos, combo boxes, labels); empty for anything else.
QString Texto(const QObject* componente);
void PonerTexto(QObject* componente, const QString& texto);
// The caption of a table's row editor: the text of the definition's caption label while it has
// one, else the definition's own caption.
QString CaptionEditor(const IContextoReglas& f, const TDefinicionTabla& d, TAmbitoTabla ambito);
// Marks a field the rules fill (computed or copied), so that it stays read-only after an unlock.
void MarcarCalculado(QObject* componente);
using ::kTagCalculado;
// A total field: computed, and "0,00" until its first sum.
void MarcarTotal(QObject* componente);

// The grid of that name, or nullptr.
TStringAlignGrid* Grid(const IContextoReglas& f, const QString& nombre, TAmbitoTabla a = TAmbitoTabla::Formulario);

// An action of the form: named, captioned, with its icon, registered with the form, appended to the
// tool bar when there is one, running the command through EjecutarProtegido.
QAction* CrearAccion(IContextoReglas& f, QObject* padre, const QString& nombre, const QString& caption, TIconoComando icono,
                     QToolBar* barra, std::function<void()> comando);

// Installs the tables' drawing scheme on every table of the form and of the frame whose definition
// has one (the frame's declaration tables draw by their own rules); a grid built without its
// definition is handed the one of its name.
void InstalarDibujos(const IContextoReglas& f);
void InstalarDibujos(const IContextoReglas& f, std::span<const TDefinicionTabla* const> definiciones);

// The form's action of that name, compared without regard to case; nullptr when there is none.
QAction* BuscarAccion(const IContextoReglas& f, const QString& nombre);

// After an expense table changed: its total field gets the sum of its amount column, the budget's
// totals and activity summaries follow, and a frame table's participant is stored again.
void TrasCambioImporte(IContextoReglas& f, TAmbitoTabla a, const QString& grid, const QString& total, int columnaImporte);

}  // namespace tablas
