#pragma once
// Control tables: the big forms' fields as rows of data, turned into widgets by one builder.
//
// Usage. Each page's controls are a constexpr array of TFilaControl in a file of its own, one row
// per control in creation order (= tab order = the order the binding and the checks walk):
//
//   // clang-format off
//   constexpr TFilaControl kPagina1[] = {
//       {.Nombre = "solnif", .Tipo = TTipoControl::Edit, .Caption = "NIF", .Seccion = "Sol·licitant",
//        .NombreCampo = "NIF del sol·licitant", .Obligado = true, .LongitudMaxima = 9, .Ayuda = 3,
//        .Caracteres = tcMayusculas},
//       {.Nombre = "bt_nif", .Tipo = TTipoControl::Boton, .Caption = "...", .Banderas = bfMismaLinea},
//       {.Nombre = "grsol", .Tipo = TTipoControl::Grupo, .Caption = "És una pime?", .NombreCampo = "Pime",
//        .Obligado = true},
//       {.Nombre = "sol1", .Tipo = TTipoControl::Check, .Caption = "Sí", .Grupo = "grsol"},
//       {.Nombre = "sol2", .Tipo = TTipoControl::Check, .Caption = "No", .Grupo = "grsol"},
//       {.Nombre = "mem2_5", .Tipo = TTipoControl::Grid, .Caption = "Altres ajuts", .Columnas = 11},
//       {.Nombre = "dcd2", .Tipo = TTipoControl::Grid, .Caption = "...", .Tabla = &definicion::dcd2},
//   };
//   // clang-format on
//
//   TConstructorControles c([this](QObject* o, const TFilaControl& f) { RegistrarComponente(o); });
//   c.Construir(sc1, kPagina1);   // on the page's scroll box (TPaginas::AnyadirPaginaConCaja)
//   ...every other table...
//   c.Terminar();                 // resolves ObligadoSi and CompoFoco by name across all tables
//
// Layout: a caption column (a buddy label: a click on it focuses the field) and a field column;
// consecutive rows with the same Seccion share a titled box (a row without one stays in the box of
// the row before); a Grupo row starts a line with its
// question as caption and its check boxes side by side; a grid spans the page with its caption and
// an (initially hidden) tool bar above, BarraDe(grid), which shows itself when an action is added;
// a grid's definition (UDefinicionTabla.h) goes with it (DefinicionDe); amounts (bfImporte) are
// right-aligned; edits, memos and combos take the forms' field font (TPBEditEx::FuenteFormulario). Every widget is a direct
// child of the scroll box: the boxes of the sections are drawn behind the fields, not around them. A row of a kind the builder
// does not know becomes a visible placeholder (Marcadores()), which the tests look for.
//
// Generated families (indicators by year, matrices) are rows made by a loop: keep the names alive
// with TFilasGeneradas (as long as the form: Fila() points into it) and build its Filas().
#include "framework/PBEditEx.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QGridLayout;
class QLabel;
class QLayout;
class QToolBar;
class QVBoxLayout;
class TStringAlignGrid;
struct TDefinicionTabla;

enum class TTipoControl : unsigned char {
    Edit,      // TPBEditEx
    Memo,      // TMemoEx
    Check,     // TCheckBoxEx (Caption is its own text)
    Combo,     // TComboBoxExt
    Grid,      // TStringAlignGrid with Columnas columns
    Grupo,     // TGrupoEx: the question (Caption) the following check boxes of the group answer
    Etiqueta,  // a named QLabel showing Caption (code labels, computed texts)
    Boton,     // QPushButton
    Imagen,    // a named QLabel for a picture, Ancho x Alto
    Texto,     // an unnamed explanatory text across both columns (Caption)
    Desconocido,
};

enum TBanderaFila : unsigned {
    bfNinguna = 0,
    bfImporte = 1u << 0,            // an amount: right-aligned, amount-wide
    bfMismaLinea = 1u << 1,         // joins the line of the row before (a picker button beside its field)
    bfSoloFormulario = 1u << 2,     // built by the application form only
    bfSoloFrame = 1u << 3,          // built by the participant frame only
    bfNoGuardar = 1u << 4,          // computed or shown only: never stored
    bfSoloLectura = 1u << 5,        // filled by a picker, copied or computed
    bfSinBarra = 1u << 6,           // a grid without a tool bar
    bfSinCaption = 1u << 7,         // no caption column: the field takes the whole line
    bfCaptionArriba = 1u << 8,      // caption above the field, field across both columns (long memos)
    bfOculto = 1u << 9,             // never shown to the user (work fields, hidden buttons)
    bfSoloConTexto = 1u << 10,      // shown only while it holds text (an edit that is a line of text)
    bfLineaPropia = 1u << 11,       // a check box on a line of its own below its group's question
    bfBotonTabla = 1u << 12,        // a table's command button beside its table: hidden while locked
    bfSinBloqueo = 1u << 13,        // usable on a locked application too (the re-edit, the report viewer)
    bfComprobarSiempre = 1u << 14,  // a required edit checked although disabled and not white (a picker fills it)
    bfReaplicar = 1u << 15,         // an answer whose rule runs again after an unlock (it opens or closes others)
    bfCodigoAgencia = 1u << 16,     // shows the agency code of the application (the frame's code labels)
    bfEntero = 1u << 17,            // with bfImporte: a count or a flag laid out as an amount, read by the
                                    // amount rule in the check, printed and sent as it stands
};

// What an unlock gives a field back (a lock leaves every field disabled and white). An edit
// required only while another edit has text, declaring no unlock of its own, is open only while
// that one has text.
enum class TDesbloqueo : unsigned char {
    Editable,          // enabled, in its kind's editable colour
    SoloLectura,       // stays read-only: disabled and white (copies, pickers' results, computed amounts)
    SinTextoNoAplica,  // editable while it holds text; without, disabled and grey
    NoAplica,          // disabled and grey: a rule of the unlock opens it when it applies
    SegunTexto,        // a field its picker fills: disabled, editable colour with text, grey without;
                       // its picker button: enabled while the field has text
    SegunTextoBlanco,  // the same, white with text
    EditableBlanco,    // enabled and white
    Intacto,           // as the lock left it (the agency code, which only a re-edit takes away)
};

// One control of a table. Strings are UTF-8 literals; empty means "not given".
struct TFilaControl {
    const char* Nombre = "";  // component name = field name in the data file
    TTipoControl Tipo = TTipoControl::Edit;
    const char* Caption = "";      // empty: the caption is made from NombreCampo
    const char* Seccion = "";      // heading of the titled box the row belongs to
    const char* NombreCampo = "";  // the field's name in messages (a group's Nombre)
    bool Obligado = false;
    int LongitudMaxima = 0;  // typing limit of edits; 0 = none
    int Ayuda = 0;           // help page number (property "Ayuda"); 0 = none
    int Tag = 0;
    const char* ObligadoSi = "";  // required only while that control has text
    const char* CompoFoco = "";   // the button reported instead of the field
    TTipoCaracter Caracteres = tcNormal;
    const char* Grupo = "";  // the check box's group (the Nombre of a Grupo row)
    bool Habilitado = true;  // enabled at design
    bool Visible = true;     // visible at design
    unsigned Banderas = bfNinguna;
    int Columnas = 0;  // grids: ColCount; combos: ignored
    int Lineas = 0;    // memos and grids: visible lines (0 = the kind's default)
    int Ancho = 0;     // images, buttons and edits: size in pixels (0 = natural, an
                       // edit's from its length)
    int Alto = 0;
    const char* Elementos = "";      // combos: the items, separated by "|"
    const char* NombreCaption = "";  // grids: component name of the caption above (rules read its text)
    TDesbloqueo Desbloqueo = TDesbloqueo::Editable;
    const TDefinicionTabla* Tabla = nullptr;  // grids: their definition (columns, drawing, commands);
                                              // Columnas 0 takes its count of columns
    const char* AbiertoSi = "";               // after an unlock, enabled (a grid with its tool bar) only while
                                              // that control holds a value
};

// The registry options a row's flags give its component.
unsigned OpcionesDeFila(const TFilaControl& f);

// An edit that only the program fills (a copy, a picker's result, a computed amount): it stays
// read-only after an unlock, and shows white from its build on, as it does after the unlock.
bool EditSoloLectura(const TFilaControl& f);
// An edit the builder shows white from its build on: read-only, or disabled and only filled by the
// program.
bool EditBlancoDesdeCreacion(const TFilaControl& f);

// Rows made at run time (families that follow a naming rule): it keeps the strings alive.
class TFilasGeneradas {
public:
    // Copies the text and returns a pointer valid for the lifetime of this object.
    const char* Texto(const QString& s);
    void Anyadir(const TFilaControl& f) { FFilas.push_back(f); }
    std::span<const TFilaControl> Filas() const { return FFilas; }

private:
    std::deque<QByteArray> FTextos;
    std::vector<TFilaControl> FFilas;
};

class TConstructorControles {
public:
    // Called once per component made, in creation order (groups included), so the owner registers it.
    using TRegistrar = std::function<void(QObject* componente, const TFilaControl& fila)>;
    enum class TAmbito { Formulario, Frame };

    explicit TConstructorControles(TRegistrar registrar, TAmbito ambito = TAmbito::Formulario);
    ~TConstructorControles();
    TConstructorControles(const TConstructorControles&) = delete;
    TConstructorControles& operator=(const TConstructorControles&) = delete;

    // Builds the rows on the scroll box, after what earlier calls built on it.
    void Construir(QWidget* caja, std::span<const TFilaControl> filas);
    // Edits, memos and combos with every property, registration and order of Construir, but no
    // caption, box or layout: for an owner that lays them out itself. Other kinds throw
    // std::logic_error.
    void ConstruirCampos(QWidget* caja, std::span<const TFilaControl> filas);
    // Resolves ObligadoSi and CompoFoco, and checks AbiertoSi, among every control built so far. Unknown names throw
    // std::logic_error: a table naming a control that does not exist is a programming error.
    void Terminar();

    QObject* Componente(const QString& nombre) const;
    QWidget* Control(const QString& nombre) const { return qobject_cast<QWidget*>(Componente(nombre)); }
    // The row a component was built from, or nullptr (it lives as long as the table given).
    const TFilaControl* Fila(const QObject* componente) const;
    // The caption label of a field (its buddy), or nullptr.
    QLabel* CaptionDe(const QWidget* control) const;
    // The tool bar above a grid (made on the first call; shown once it holds an action), or nullptr
    // for a grid built without one.
    QToolBar* BarraDe(const QString& grid) const;
    // Placeholders of rows of an unknown kind.
    QList<QWidget*> Marcadores() const;
    // Every component built, in creation order.
    QList<QObject*> Componentes() const;

    // The caption a row shows: its Caption, else its NombreCampo with a capital first letter.
    static QString TextoCaption(const TFilaControl& f);
    // A titled table of fields for an owner that lays out a matrix itself: a box with the title,
    // drawn behind a grid (like the sections' boxes), put at position lugar of the scroll box's
    // layout. Returns the grid the owner puts its cells into.
    static QGridLayout* MarcoDeTabla(QWidget* caja, const QString& titulo, QVBoxLayout* raiz, int lugar);

private:
    struct TCaja;
    struct TPasada;
    TCaja& Estado(QWidget* caja);
    void Registrar(QObject* o, const TFilaControl& f);

    TRegistrar FRegistrar;
    TAmbito FAmbito;
    std::vector<std::unique_ptr<TCaja>> FCajas;
    QList<QPointer<QObject>> FOrden;
    QHash<QString, QPointer<QObject>> FPorNombre;
    QHash<const QObject*, const TFilaControl*> FFilas;
    QHash<const QObject*, QPointer<QLabel>> FCaptions;
    struct TBarra {
        QPointer<QWidget> Caja;
        QLayout* Hueco;  // where the bar goes, above its grid
        QPointer<QToolBar> Barra;
    };
    mutable QHash<QString, TBarra> FBarras;
    QList<QPointer<QWidget>> FMarcadores;
    bool FSoloCampos = false;
};
