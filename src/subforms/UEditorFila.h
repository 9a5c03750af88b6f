#pragma once
// TFEditorFila: the modal row editor every table editor of the forms is built on. It writes one
// row of its target grid per accept: in add mode (modo 0) it appends the row and stays open with
// empty fields for the next one; in edit mode (modo 1) it replaces the grid's current row and
// closes. Cancel, Esc (where the field allows it) and the close box close it; rows already added
// stay in the table.
//
// Usage, by an opener (a table command of the application form or of the frame):
//     auto editor = std::make_unique<TFGridEntidad>(this);   // or EjecutarEditorFila (UEditoresFila)
//     editor->Formulario = this;            // the IPropietarioEditor of the opener, when it has one
//     editor->setWindowTitle(...);          // optional: the table's heading
//     editor->AsignarGrid(aep);
//     editor->AsignarModo(0);               // 0 add, 1 edit (edit loads the grid's current row)
//     plat::execModal(editor.get());
//     ... recompute what depends on the table ...
//
// A concrete editor is a declaration: in its constructor it creates its fields through the
// Campo* functions below, in the order they are shown (which is also the tab order), and then
// names its columns (Columnas), the order of the required-field check (OrdenObligados) and the
// field the accept moves the focus to (FocoAceptar). Own rules go into ReglasAceptar (after the
// required fields pass) and into overrides of LeerCampos / AsignarModo that call the base.
//
// Keys are routed here, field by field: Enter in a field is the default button Afegir / Accepta, as
// on the dialog itself, except in a memo (it breaks the line) and on a focused button (it presses
// it: a picker's "V", the help). Esc cancels everywhere. Tab runs through the
// fields, the picker buttons and then the tool-bar buttons; every caption gets a mnemonic (Alt and
// its letter focus the field), and Alt with a letter never types that letter into a field. Amount
// fields filter keys, are edited without thousands points and are checked and formatted on leaving;
// date fields are checked and normalised on leaving.
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UPropietarioEditor.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

class QAction;
class QGridLayout;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolBar;

// What the Enter key does in a field (BotonDefecto: what it does on the dialog, Accept; Siguiente:
// on to the next control, as from a read-only picker field to its button).
enum class TTeclaEnter { Siguiente, Aceptar, BotonDefecto, NuevaLinea };
// The keys a field takes as typed characters (other editing keys always pass).
enum class TFiltroTeclas { Ninguno, Importe, FechaActividad };
// What the row gets in its hidden cell (column ColCount).
enum class TIdFila {
    Columna,  // the declared columns only: written by a field declared for it, else left as it is
    Vacio,    // an empty text after the columns
    Propio    // the last declared column is the id field: its text in edit mode, SiguienteId in add mode
};

// One field of an editor. Designated initialisers read like the editor's field table.
struct TDefCampo {
    QString nombre{};    // component name
    QString etiqueta{};  // caption; empty: none
    bool obligado = false;
    QString nombreCampo{};  // name in the required-field message
    int longitud = 0;       // maximum length of typing and pasting; 0: none
    TTeclaEnter enter = TTeclaEnter::BotonDefecto;
    int ancho = 0;  // width in characters; 0: from the length
};

// A memo with a line limit (the lines after it are deleted; at the limit Enter breaks no line)
// and a maximum length of the stored text (CR LF counted) for typing and pasting.
class TMemoLimitado : public TMemoEx {
    Q_OBJECT
public:
    explicit TMemoLimitado(QWidget* parent = nullptr);
    int MaximoLineas() const { return FMaximoLineas; }
    void SetMaximoLineas(int n) { FMaximoLineas = n; }
    int LongitudMaxima() const { return FLongitudMaxima; }
    void SetLongitudMaxima(int n) { FLongitudMaxima = n; }
    int Lineas() const;
    bool EnLimite() const { return FMaximoLineas > 0 && Lineas() >= FMaximoLineas; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void recortarLineas();
    int longitudGuardada() const;
    int FMaximoLineas = 0;
    int FLongitudMaxima = 0;
    bool FRecortando = false;
};

class TFEditorFila : public QDialog {
    Q_OBJECT
public:
    // The width a window needs for its title in the title bar.
    static int AnchoTitulo(const QString& titulo);
    ~TFEditorFila() override;

    // The protocol.
    void AsignarGrid(TStringAlignGrid* grid);
    virtual void AsignarModo(int m);
    virtual void CargarFila();
    virtual void LeerCampos();
    QString SiguienteId() const;
    virtual bool CamposObligados();
    void AvisoCampoVacio(const QString& nombre);
    void AceptarExecute();
    void CancelarExecute();

    TStringAlignGrid* Grid() const { return FGrid; }
    // The hidden cell after the target grid's columns, where a row keeps its id.
    int ColumnaId() const { return FGrid ? FGrid->ColCount() : 0; }
    // The owner the opener set, else the one that holds the target grid.
    IPropietarioEditor* Propietario() const;

    int modo = 0;
    int fila = 0;
    QStringList valores;
    IPropietarioEditor* Formulario = nullptr;  // set by the opener before AsignarModo

    QGroupBox* GroupBox1;
    QToolBar* ActionToolBar1;
    QToolBar* ActionToolBar2;
    QAction* Aceptar;
    QAction* Cancelar;

    // The message shown when the grid could not take the row.
    static QString TextoErrorEscritura(int modo);

protected:
    TFEditorFila(QWidget* parent, const QString& caption, const QString& grupo);

    // Field declarations, in the order shown.
    TPBEditEx* CampoTexto(const TDefCampo& d);
    TPBEditEx* CampoImporte(const TDefCampo& d);
    TPBEditEx* CampoFecha(const TDefCampo& d);
    // A read-only field that only its button "V" fills; the button is its CompoFoco. Enter presses
    // the button.
    TPBEditEx* CampoSelector(const TDefCampo& d, const QString& nombreBoton, QPushButton*& boton);
    // A read-only field shown with its caption, which never takes the focus (a computed value).
    TPBEditEx* CampoCalculado(const TDefCampo& d);
    // No control on screen: a field that carries a column's value.
    TPBEditEx* CampoOculto(const TDefCampo& d);
    TMemoLimitado* CampoMemo(const TDefCampo& d, int maximoLineas, int alturaLineas);

    void Columnas(const QList<QWidget*>& campos, TIdFila id);
    void OrdenObligados(const QList<QWidget*>& campos);
    void FocoAceptar(QWidget* campo) { FFocoAceptar = campo; }
    // Memos take part in the required-field check (they focus themselves).
    void ObligadosConMemos(bool si) { FMemosObligados = si; }
    // The typed characters a declared field takes.
    void FiltrarTeclas(QWidget* campo, TFiltroTeclas filtro);

    // Checks that run after the required fields pass; false ends the accept.
    virtual bool ReglasAceptar() { return true; }
    // Writes valores into the grid; true when writing failed.
    virtual bool EscribirFila();
    // Empties every declared field.
    void VaciarCampos();

    // Leaving a field: the amount and date checks; false when the field was refused.
    bool SalirImporte(TPBEditEx* campo);
    bool SalirFecha(TPBEditEx* campo);

    // The amount with VAT may not be below the amount without it (both filled); false, with its
    // message and the focus on the amount without VAT, when it is.
    bool ReglaIVA(TPBEditEx* sinIva, TPBEditEx* conIva);

    // The pickers of the expense editors, over the owner's activities table.
    void ElegirTipoDespesa(TPBEditEx* campo);
    void ElegirActividad(TPBEditEx* campo);

    // For editors with controls of their own: a row of the field grid (caption, control and the
    // button beside it), the keys of a control, its place at the end of the tab order, and a
    // further tool bar (before the accept and cancel bars).
    void PonerEnRejilla(QWidget* campo, const QString& etiqueta, QWidget* boton = nullptr, QWidget* buddy = nullptr);
    void DeclararTeclas(QWidget* w, TTeclaEnter enter, TFiltroTeclas filtro = TFiltroTeclas::Ninguno);
    void EncadenarTabulacion(QWidget* w);
    QToolBar* AnyadirBarra(QAction* accion, const QString& nombre);
    QGridLayout* Rejilla() const { return FRejilla; }

    // True while the editor is closing: no exit check runs then.
    bool Cerrando() const { return FCerrando; }

    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    // Tab stops at every field and button of the tab order, whatever the desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;

private:
    struct TTeclas {
        TTeclaEnter enter = TTeclaEnter::BotonDefecto;
        TFiltroTeclas filtro = TFiltroTeclas::Ninguno;
    };
    TPBEditEx* crearEdit(const TDefCampo& d);
    void registrar(QWidget* w, const TTeclas& t);
    QToolBar* crearBarra(QAction* accion, const QString& nombre);
    // The tool-bar buttons after the last field in the tab order, the captions' mnemonics: once,
    // when the editor first shows, since the editors declare their fields after the base.
    void completarTeclado();
    bool filtroAdmite(TFiltroTeclas f, const QString& texto, const QKeyEvent* k) const;
    QStringList textosCampos() const;
    void restaurarCampos(const QStringList& textos);

    QPointer<TStringAlignGrid> FGrid;
    QGridLayout* FRejilla = nullptr;
    QHBoxLayout* FBarras = nullptr;
    int FFilaRejilla = 0;
    QList<QWidget*> FCampos;  // every declared field, in declaration order
    QList<QWidget*> FColumnas;
    TIdFila FId = TIdFila::Columna;
    QList<QWidget*> FObligados;
    QPointer<QWidget> FFocoAceptar;
    QPointer<QWidget> FPrimerTab;
    QPointer<QWidget> FUltimoTab;
    QHash<QObject*, TTeclas> FTeclas;
    bool FMemosObligados = false;
    bool FCerrando = false;
    bool FTecladoCompleto = false;
};

// Text of a field as its column stores it (an edit's text, a memo's text with CR LF).
QString TextoCampo(const QWidget* campo);
void PonerTextoCampo(QWidget* campo, const QString& texto);
