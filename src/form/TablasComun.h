#pragma once
// What the rules of the form's tables (row commands, financing tables, declaration and capital
// tables) need of the application form, and the little they share: finding a component by name in
// the form or in the participant frame, reading and writing a field's text, running a command so
// that its failure is reported the same way whichever gesture started it, and the tool-bar icons.
//
// The rules classes hold a reference to this interface; the application form implements it.
#include "common/FicheroDatos.h"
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

// Where a component lives (TAmbitoTabla): the form itself, or the participant frame it embeds.

class IFormularioTablas {
public:
    virtual ~IFormularioTablas() = default;

    // A component by name, or nullptr.
    virtual QObject* ComponenteTablas(const QString& nombre, TAmbitoTabla ambito) const = 0;
    // The tool bar above a grid, or nullptr when the grid has none.
    virtual QToolBar* BarraTabla(const QString& grid, TAmbitoTabla ambito) const = 0;
    // Makes an object the rules created (an action) a component of the form, found by name.
    virtual void RegistrarComponenteTablas(QObject* componente) = 0;
    // Every component of the form (the actions of the frame's tables included), in order.
    virtual QList<QObject*> ComponentesTablas() const = 0;

    // Runs a row editor modally on the grid: modo 0 adds rows, 1 edits the selected row. An empty
    // caption keeps the editor's own.
    virtual void AbrirEditorFila(const QString& editor, TStringAlignGrid* grid, int modo, const QString& caption) = 0;
    // The same with the editor a table's definition names; by default through its class name.
    virtual void AbrirEditorTabla(const TEditorTabla& editor, TStringAlignGrid* grid, int modo, const QString& caption) {
        AbrirEditorFila(QString::fromLatin1(editor.Clase), grid, modo, caption);
    }
    // The owner a row editor on that grid works on (the form, or the participant for a frame table).
    virtual IPropietarioEditor* PropietarioEditor(TStringAlignGrid* grid) { return nullptr; }
    // Runs a declaration dialog (TFmem2_5, TFmem2_6, TFmem2_7, TFCapital) on the grid: a new row
    // (nueva) or the selected one; true when it closed by accepting an edit.
    virtual bool AbrirDialogoDeclaracion(const QString& dialogo, TStringAlignGrid* grid, bool nueva) = 0;

    // Totals of the budget kept by other rules.
    virtual void TotalesSolicitante() = 0;
    virtual void TotalesParticipante() = 0;
    virtual void ResumenActividades() = 0;

    // Participants: shows each participant of the list in turn in the frame and runs paso, then shows
    // again the participant shown before; and stores the frame into the shown participant's annex
    // (the command "Desa empresa").
    virtual void RecorrerParticipantes(const std::function<void()>& paso) = 0;
    virtual void GuardarParticipante() = 0;

    // The open application's document, and whether it is being opened now.
    virtual TXMLSolicitudType RaizSolicitud() const = 0;
    virtual bool AbriendoSolicitud() const { return false; }
    // True when the form holds its totals for now: the financing tables asked for are noted and
    // rebuilt by the form once the step that holds them ends.
    virtual bool RetenerFinanciacion() { return false; }
};

namespace tablas {

// The text a field shows (edits, memos, combo boxes, labels); empty for anything else.
QString Texto(const QObject* componente);
void PonerTexto(QObject* componente, const QString& texto);
// Marks a field the rules fill (computed or copied), so that it stays read-only after an unlock.
void MarcarCalculado(QObject* componente);
using ::kTagCalculado;
// A total field: computed, and "0,00" until its first sum.
void MarcarTotal(QObject* componente);

// The grid of that name, or nullptr.
TStringAlignGrid* Grid(const IFormularioTablas& f, const QString& nombre, TAmbitoTabla a = TAmbitoTabla::Formulario);

// Runs a command; an error it throws is shown in an error box (a conversion error by the text of
// its message id) and the command ends there. Returns false when it failed.
bool Ejecutar(const std::function<void()>& comando);

// An action of the form: named, captioned, with its icon, registered with the form, appended to the
// tool bar when there is one, running the command through Ejecutar.
QAction* CrearAccion(IFormularioTablas& f, QObject* padre, const QString& nombre, const QString& caption,
                     TIconoComando icono, QToolBar* barra, std::function<void()> comando);

// Installs the tables' drawing scheme on every table of the form and of the frame whose definition
// has one (the frame's declaration tables draw by their own rules); a grid built without its
// definition is handed the one of its name.
void InstalarDibujos(const IFormularioTablas& f);
void InstalarDibujos(const IFormularioTablas& f, std::span<const TDefinicionTabla* const> definiciones);

// The form's action of that name, compared without regard to case; nullptr when there is none.
QAction* BuscarAccion(const IFormularioTablas& f, const QString& nombre);

// After an expense table changed: its total field gets the sum of its amount column, the budget's
// totals and activity summaries follow, and a frame table's participant is stored again.
void TrasCambioImporte(IFormularioTablas& f, TAmbitoTabla a, const QString& grid, const QString& total,
                       int columnaImporte);

}  // namespace tablas
