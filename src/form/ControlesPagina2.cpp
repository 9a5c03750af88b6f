// Page "Empresa": the company, its legal form, its representatives and contacts, its work centre,
// the place of the project and the shareholders. The four former shareholder rows stay as hidden
// fields (still stored and loaded); a loop makes them.
#include "form/ControlesFormulario.h"
#include "subforms/DefinicionesTablas.h"

#include <vector>

namespace {
using enum TTipoControl;

// Section titles are constants because each row repeats its section's text in Seccion; one shared
// constant keeps the rows of a section identical, where a typo in a repeated literal would give
// one row a different title. The rows of this section all carry Tag 25.
constexpr const char* kEmpresa = "Dades de l'empresa";
// Not every row of this block gives the title: the "V" buttons, BitBtn18 and the Sí/No checks
// leave Seccion out. The "V" buttons are bfMismaLinea rows, so each has to stay directly after the
// edit it belongs to, as BitBtncnae does after dadescnae.
constexpr const char* kActividad = "Activitat i xifres de l'empresa";
// Two edits here, dadesnatu and dadesempresa, start hidden and disabled and name dadestipus in
// ObligadoSi, so their being required hangs on that field and not on a fixed Obligado. Renaming
// dadestipus means changing both.
constexpr const char* kJuridica = "Naturalesa jurídica";
// The name is entered in three parts of at most 20 characters each, while the hidden dadesreplegal
// allows 100. Three full parts with two spaces between them take 62, so raising the limit of the
// parts should be checked against that 100.
constexpr const char* kRepresentante = "Representant legal";
// The captions "Nom", "Primer cognom" and "Segon cognom" are the same for the representative and
// both contacts. Only the section title tells them apart by its text, and NombreCampo does so for
// the visible name fields.
constexpr const char* kContacto = "Persona de contacte";
// Same pattern as the other two people: three visible name parts and one hidden field of 100
// characters, dadesConTecnic, with an e-mail edit besides.
constexpr const char* kTecnico = "Contacte tècnic";
// These rows repeat many captions of the company section, but carry Tag 26 in place of 25, so a
// new field of the work centre needs 26 to belong with its neighbours. The first of them,
// dadesnom_2, also names pj2, the "No" answer of pers_juridica, in ObligadoSi.
constexpr const char* kCentro = "Centre de treball";
// The four address rows carry Tag 27. The territorial dimension below them does not: its edit has
// Tag 10 and its button sets none. The length limits differ from the other addresses too, for
// example 46 for the municipality against 43 above.
constexpr const char* kLugar = "Lloc de realització del projecte";
// Covers the table that shows the shareholders and its first button. The generated shareholder
// rows further down do not use this title: they are hidden and set no section.
constexpr const char* kCapital = "Distribució del capital";

// clang-format off
constexpr TFilaControl kPagina2[] = {
    {.Nombre = "Image2", .Tipo = Imagen, .Visible = false},

    {.Nombre = "dadesnom", .Tipo = Edit, .Caption = "Nom de l'empresa", .Seccion = kEmpresa, .Tag = 25, .Habilitado = false, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "dadesdni", .Tipo = Edit, .Caption = "NIF", .Seccion = kEmpresa, .LongitudMaxima = 9, .Tag = 25, .Habilitado = false, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "dadessigla", .Tipo = Edit, .Caption = "Sigla", .Seccion = kEmpresa, .LongitudMaxima = 25, .Ayuda = 33, .Tag = 25, .Caracteres = tcMayusculas},
    {.Nombre = "dadesdirecc", .Tipo = Edit, .Caption = "Adreça", .Seccion = kEmpresa, .NombreCampo = "adreça de l'empresa", .Obligado = true, .LongitudMaxima = 80, .Tag = 25},
    {.Nombre = "dadescp", .Tipo = Edit, .Caption = "Codi postal", .Seccion = kEmpresa, .NombreCampo = "codi postal de l'empresa", .Obligado = true, .LongitudMaxima = 5, .Tag = 25},
    {.Nombre = "dadesmunici", .Tipo = Edit, .Caption = "Municipi", .Seccion = kEmpresa, .NombreCampo = "municipi de l'empresa", .Obligado = true, .LongitudMaxima = 43, .Tag = 25},
    {.Nombre = "dadescomarca", .Tipo = Edit, .Caption = "Comarca", .Seccion = kEmpresa, .NombreCampo = "comarca de l'empresa", .Obligado = true, .LongitudMaxima = 17, .Tag = 25},
    {.Nombre = "dadestel1", .Tipo = Edit, .Caption = "Telèfon", .Seccion = kEmpresa, .NombreCampo = "telèfon de l'empresa", .Obligado = true, .LongitudMaxima = 9, .Tag = 25},
    {.Nombre = "dadestelfmobil", .Tipo = Edit, .Caption = "Mòbil", .Seccion = kEmpresa, .NombreCampo = "telèfon mòbil", .Obligado = true, .LongitudMaxima = 9, .Tag = 25, .Banderas = bfMismaLinea},
    {.Nombre = "dadesfax", .Tipo = Edit, .Caption = "Fax", .Seccion = kEmpresa, .NombreCampo = "fax de l'empresa", .LongitudMaxima = 9, .Tag = 25, .Visible = false, .Banderas = bfMismaLinea},
    {.Nombre = "dadescorreo", .Tipo = Edit, .Caption = "E-mail per a notificacions", .Seccion = kEmpresa, .NombreCampo = "e-mail habilitat per rebre notificacions de l'empresa", .Obligado = true, .LongitudMaxima = 50, .Ayuda = 17, .Tag = 25, .Caracteres = tcMinusculas},
    {.Nombre = "dadesweb", .Tipo = Edit, .Caption = "Adreça web", .Seccion = kEmpresa, .NombreCampo = "adreça  web de l'empresa", .LongitudMaxima = 50, .Tag = 25},

    {.Nombre = "dadesact1", .Tipo = Edit, .Caption = "Activitat", .Seccion = kActividad, .NombreCampo = "activitat de l'empresa", .Obligado = true, .LongitudMaxima = 80, .Ayuda = 21, .Tag = 25, .Caracteres = tcMinusculas},
    {.Nombre = "dadescnae", .Tipo = Edit, .Caption = "CCAE", .Seccion = kActividad, .NombreCampo = "CCAE de l'empresa", .Obligado = true, .LongitudMaxima = 10, .Tag = 25, .CompoFoco = "BitBtncnae", .Habilitado = false, .Banderas = bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "BitBtncnae", .Tipo = Boton, .Caption = "V", .Tag = 25, .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "dadesiae", .Tipo = Edit, .Caption = "IAE", .Seccion = kActividad, .NombreCampo = "IAE de l'empresa", .Obligado = true, .LongitudMaxima = 10, .Tag = 25, .CompoFoco = "BitBtniae", .Habilitado = false, .Banderas = bfMismaLinea | bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "BitBtniae", .Tipo = Boton, .Caption = "V", .Tag = 25, .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "anyf", .Tipo = Edit, .Caption = "Any de fundació", .Seccion = kActividad, .NombreCampo = "Any de fundació de l'empresa", .Obligado = true, .LongitudMaxima = 4, .Tag = 25},
    {.Nombre = "dadesexertanc", .Tipo = Edit, .Caption = "Darrer exercici tancat", .Seccion = kActividad, .NombreCampo = "darrer exercici tancat de l'empresa", .Obligado = true, .LongitudMaxima = 4, .Tag = 25, .Banderas = bfMismaLinea},
    {.Nombre = "dadesplantilla", .Tipo = Edit, .Caption = "Plantilla", .Seccion = kActividad, .NombreCampo = "plantilla de l'empresa", .Obligado = true, .LongitudMaxima = 10, .Ayuda = 20, .Tag = 25, .Banderas = bfImporte},
    {.Nombre = "dadesfac", .Tipo = Edit, .Caption = "Facturació (€)", .Seccion = kActividad, .NombreCampo = "facturació de l'empresa", .Obligado = true, .LongitudMaxima = 15, .Ayuda = 18, .Tag = 25, .Banderas = bfImporte},
    {.Nombre = "dadesact", .Tipo = Edit, .Caption = "Valor de l'actiu (€)", .Seccion = kActividad, .NombreCampo = "valor actiu de l'empresa", .Obligado = true, .LongitudMaxima = 15, .Ayuda = 19, .Tag = 25, .Banderas = bfImporte},
    {.Nombre = "dadesdespesard", .Tipo = Edit, .Caption = "Despesa en R+D (€)", .Seccion = kActividad, .NombreCampo = "Despesa en R+D de l'empresa", .Obligado = true, .LongitudMaxima = 15, .Tag = 25, .Banderas = bfImporte},
    {.Nombre = "dadesfactinter", .Tipo = Edit, .Caption = "Facturació internacional (€)", .Seccion = kActividad, .NombreCampo = "facturació internacional de l'empresa", .Obligado = true, .LongitudMaxima = 15, .Tag = 25, .Banderas = bfImporte},
    {.Nombre = "BitBtn18", .Tipo = Boton, .Caption = "AJUDA"},
    {.Nombre = "innovacio", .Tipo = Grupo, .Caption = "L’empresa compta amb un departament propi d’innovació?", .Seccion = kActividad, .NombreCampo = "L’empresa compta amb un departament propi d’innovació?", .Obligado = true},
    {.Nombre = "innovacio_si", .Tipo = Check, .Caption = "Sí", .Tag = 25, .Grupo = "innovacio"},
    {.Nombre = "innovacio_no", .Tipo = Check, .Caption = "No", .Tag = 25, .Grupo = "innovacio"},
    {.Nombre = "ep", .Tipo = Grupo, .Caption = "És una empresa pública?", .Seccion = kActividad, .NombreCampo = "Empresa pública", .Obligado = true},
    {.Nombre = "ep1", .Tipo = Check, .Caption = "Sí", .Tag = 25, .Grupo = "ep"},
    {.Nombre = "ep2", .Tipo = Check, .Caption = "No", .Tag = 25, .Grupo = "ep"},

    {.Nombre = "pers_juridica", .Tipo = Grupo, .Caption = "Disposa de personalitat jurídica i NIF propi?", .Seccion = kJuridica, .NombreCampo = "disposa de personalitat jurídica i NIF propi", .Obligado = true},
    {.Nombre = "pj1", .Tipo = Check, .Caption = "Sí", .Grupo = "pers_juridica"},
    {.Nombre = "pj2", .Tipo = Check, .Caption = "No", .Grupo = "pers_juridica"},
    {.Nombre = "BitBtn6", .Tipo = Boton, .Caption = "AJUDA", .Banderas = bfMismaLinea},
    {.Nombre = "dadestipus", .Tipo = Edit, .Caption = "Entitat jurídica", .Seccion = kJuridica, .NombreCampo = "Entitat jurídica", .Obligado = true, .Tag = 25, .CompoFoco = "BitBtnTipus", .Habilitado = false, .Banderas = bfSoloLectura, .Desbloqueo = TDesbloqueo::SoloLectura},
    {.Nombre = "BitBtnTipus", .Tipo = Boton, .Caption = "V", .Tag = 25, .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "dadesnatu", .Tipo = Edit, .Caption = "Naturalesa de l'agrupació", .Seccion = kJuridica, .NombreCampo = "naturalesa de l'agrupació", .Ayuda = 15, .ObligadoSi = "dadestipus", .Habilitado = false, .Visible = false, .Desbloqueo = TDesbloqueo::SinTextoNoAplica},
    {.Nombre = "dadesempresa", .Tipo = Edit, .Caption = "Tipus d'empresa o entitat", .Seccion = kJuridica, .NombreCampo = "tipus d'empresa/entitat de l'apartat 2", .ObligadoSi = "dadestipus", .CompoFoco = "BitBtndadesempresa", .Habilitado = false, .Visible = false, .Banderas = bfComprobarSiempre, .Desbloqueo = TDesbloqueo::SegunTextoBlanco},
    {.Nombre = "BitBtndadesempresa", .Tipo = Boton, .Caption = "V", .Visible = false, .Banderas = bfMismaLinea, .Ancho = 28, .Desbloqueo = TDesbloqueo::SegunTexto},
    {.Nombre = "lucre", .Tipo = Grupo, .Caption = "Té ànim de lucre?", .Seccion = kJuridica, .NombreCampo = "Ànim lucre", .Obligado = true},
    {.Nombre = "sieranet", .Tipo = Check, .Caption = "Sí", .Tag = 25, .Grupo = "lucre", .Habilitado = false},
    {.Nombre = "noeranet", .Tipo = Check, .Caption = "No", .Tag = 25, .Grupo = "lucre", .Habilitado = false},
    {.Nombre = "BitBtn2", .Tipo = Boton, .Caption = "AJUDA", .Seccion = kJuridica},

    {.Nombre = "dadesreplegalnom", .Tipo = Edit, .Caption = "Nom", .Seccion = kRepresentante, .NombreCampo = "nom representant legal de l'empresa", .Obligado = true, .LongitudMaxima = 20, .Ayuda = 60, .Tag = 25},
    {.Nombre = "dadesreplegalcognom1", .Tipo = Edit, .Caption = "Primer cognom", .Seccion = kRepresentante, .NombreCampo = "cognom 1 representant legal de l'empresa", .Obligado = true, .LongitudMaxima = 20, .Tag = 25},
    {.Nombre = "dadesreplegalcognom2", .Tipo = Edit, .Caption = "Segon cognom", .Seccion = kRepresentante, .NombreCampo = "cognom 2 representant legal de l'empresa", .Obligado = true, .LongitudMaxima = 20, .Tag = 25},
    {.Nombre = "dadescarrec", .Tipo = Edit, .Caption = "Càrrec", .Seccion = kRepresentante, .NombreCampo = "càrrec del representant legal", .Obligado = true, .LongitudMaxima = 80, .Tag = 25},
    {.Nombre = "dadescorreoreplegal", .Tipo = Edit, .Caption = "E-mail", .Seccion = kRepresentante, .NombreCampo = "e-mail representant legal", .Obligado = true, .LongitudMaxima = 50, .Tag = 25, .Caracteres = tcMinusculas},
    {.Nombre = "dadesreplegal", .Tipo = Edit, .NombreCampo = "nom representant legal de l'empresa", .LongitudMaxima = 100, .Banderas = bfOculto},
    {.Nombre = "BitBtn21", .Tipo = Boton, .Caption = "AJUDA", .Seccion = kRepresentante, .Ayuda = 60},

    {.Nombre = "dadespersocontnom", .Tipo = Edit, .Caption = "Nom", .Seccion = kContacto, .NombreCampo = "nom persona de contacte de l'empresa", .Obligado = true, .LongitudMaxima = 20, .Ayuda = 54, .Tag = 25},
    {.Nombre = "dadespersocontcognom1", .Tipo = Edit, .Caption = "Primer cognom", .Seccion = kContacto, .NombreCampo = "cognom 1 persona de contacte de l'empresa", .Obligado = true, .LongitudMaxima = 20, .Tag = 25},
    {.Nombre = "dadespersocontcognom2", .Tipo = Edit, .Caption = "Segon cognom", .Seccion = kContacto, .NombreCampo = "cognom 2 persona de contacte de l'empresa", .Obligado = true, .LongitudMaxima = 20, .Tag = 25},
    {.Nombre = "dadespersocont", .Tipo = Edit, .NombreCampo = "nom representant legal de l'empresa", .LongitudMaxima = 100, .Banderas = bfOculto},

    {.Nombre = "dadesConTecnicnom", .Tipo = Edit, .Caption = "Nom", .Seccion = kTecnico, .NombreCampo = "nom contacte tècnic de l'empresa", .Obligado = true, .LongitudMaxima = 20, .Ayuda = 51, .Tag = 25},
    {.Nombre = "dadesConTecniccognom1", .Tipo = Edit, .Caption = "Primer cognom", .Seccion = kTecnico, .NombreCampo = "cognom 1 contacte tècnic de l'empresa", .Obligado = true, .LongitudMaxima = 20, .Tag = 25},
    {.Nombre = "dadesConTecniccognom2", .Tipo = Edit, .Caption = "Segon cognom", .Seccion = kTecnico, .NombreCampo = "cognom 2 contacte tècnic de l'empresa", .Obligado = true, .LongitudMaxima = 20, .Tag = 25},
    {.Nombre = "dadesEmailTecnic", .Tipo = Edit, .Caption = "E-mail", .Seccion = kTecnico, .NombreCampo = "e-mail contacte tècnic de l'empresa", .Obligado = true, .LongitudMaxima = 50, .Ayuda = 52, .Tag = 25, .Caracteres = tcMinusculas},
    {.Nombre = "dadesConTecnic", .Tipo = Edit, .NombreCampo = "nom representant legal de l'empresa", .LongitudMaxima = 100, .Banderas = bfOculto},

    {.Nombre = "dadesnom_2", .Tipo = Edit, .Caption = "Nom del centre", .Seccion = kCentro, .NombreCampo = "nom del centre", .Obligado = true, .LongitudMaxima = 80, .Tag = 26, .ObligadoSi = "pj2"},
    {.Nombre = "dadessigla_1", .Tipo = Edit, .Caption = "Sigla", .Seccion = kCentro, .NombreCampo = "sigla del centre", .LongitudMaxima = 25, .Tag = 26},
    {.Nombre = "dadesdirecc_2", .Tipo = Edit, .Caption = "Adreça", .Seccion = kCentro, .NombreCampo = "adreça del centre", .Obligado = true, .LongitudMaxima = 80, .Tag = 26},
    {.Nombre = "dadescp_1", .Tipo = Edit, .Caption = "Codi postal", .Seccion = kCentro, .NombreCampo = "codi postal del centre", .Obligado = true, .LongitudMaxima = 5, .Tag = 26},
    {.Nombre = "dadesmunici_1", .Tipo = Edit, .Caption = "Municipi", .Seccion = kCentro, .NombreCampo = "municipi del centre", .Obligado = true, .LongitudMaxima = 43, .Tag = 26},
    {.Nombre = "dadescomarca_1", .Tipo = Edit, .Caption = "Comarca", .Seccion = kCentro, .NombreCampo = "comarca del centre", .Obligado = true, .LongitudMaxima = 17, .Tag = 26},
    {.Nombre = "dadescnae_1", .Tipo = Edit, .Caption = "CCAE", .Seccion = kCentro, .NombreCampo = "CCAE del centre", .Obligado = true, .LongitudMaxima = 10, .Tag = 26, .CompoFoco = "BitBtncnae2", .Habilitado = false, .Banderas = bfSoloLectura},
    {.Nombre = "BitBtncnae2", .Tipo = Boton, .Caption = "V", .Tag = 26, .Banderas = bfMismaLinea, .Ancho = 28},
    {.Nombre = "dadesact1_1", .Tipo = Edit, .Caption = "Activitat", .Seccion = kCentro, .NombreCampo = "activitat del centre", .Obligado = true, .LongitudMaxima = 100, .Tag = 26},
    {.Nombre = "dadestel1_1", .Tipo = Edit, .Caption = "Telèfon", .Seccion = kCentro, .NombreCampo = "telèfon del centre", .Obligado = true, .LongitudMaxima = 9, .Tag = 26},

    {.Nombre = "dadgdirecc", .Tipo = Edit, .Caption = "Adreça", .Seccion = kLugar, .NombreCampo = "adreça del lloc de realització del projecte", .Obligado = true, .LongitudMaxima = 80, .Tag = 27},
    {.Nombre = "dadgcp", .Tipo = Edit, .Caption = "Codi postal", .Seccion = kLugar, .NombreCampo = "codi postal del lloc de realització del projecte", .Obligado = true, .LongitudMaxima = 5, .Tag = 27},
    {.Nombre = "dadgmunici", .Tipo = Edit, .Caption = "Municipi", .Seccion = kLugar, .NombreCampo = "municipi del lloc de realització del projecte", .Obligado = true, .LongitudMaxima = 46, .Tag = 27},
    {.Nombre = "dadgcomarca", .Tipo = Edit, .Caption = "Comarca", .Seccion = kLugar, .NombreCampo = "comarca del lloc de realització del projecte", .Obligado = true, .LongitudMaxima = 19, .Tag = 27},
    {.Nombre = "dadesgdimensio", .Tipo = Edit, .Caption = "Dimensió territorial", .Seccion = kLugar, .NombreCampo = "dimensió territorial", .Obligado = true, .LongitudMaxima = 40, .Tag = 10, .CompoFoco = "BitBtndimensio", .Habilitado = false, .Banderas = bfSoloLectura},
    {.Nombre = "BitBtndimensio", .Tipo = Boton, .Caption = "V", .Banderas = bfMismaLinea, .Ancho = 28},

    {.Nombre = "btnCapitalAfegir", .Tipo = Boton, .Caption = "Afegir", .Seccion = kCapital, .Banderas = bfSinCaption | bfBotonTabla},  // above the table's left edge
    {.Nombre = "btnCapitalEliminar", .Tipo = Boton, .Caption = "Eliminar", .Banderas = bfMismaLinea | bfBotonTabla},
    {.Nombre = "btnCapitalEditar", .Tipo = Boton, .Caption = "Editar", .Banderas = bfMismaLinea | bfBotonTabla},
    {.Nombre = "GridCapital", .Tipo = Grid, .Seccion = kCapital, .Banderas = bfSinBarra, .Columnas = 4, .Lineas = 4, .Tabla = &definicion::GridCapital},
};
// clang-format on

// The former shareholder rows: an owner field per row and its staff, turnover and share fields,
// in the order the data file has always held them.
struct TFamiliaAccionista {
    // Start of the control name; the shareholder number, 1 to 4, is added to it, so
    // "fitxempacplan" yields "fitxempacplan1" to "fitxempacplan4". The owner prefix is itself the
    // beginning of the other three, which is why code that looks for the owner family has to
    // compare the whole text.
    const char* Prefijo;
    // Goes unchanged into the four rows of the family, so the text does not say which shareholder
    // a row belongs to. It is a literal and can be stored as it is, unlike the names, which are
    // composed at run time.
    const char* NombreCampo;
    // One limit for all four rows of the family: 60 for the owner's name, 7 for staff, 15 for
    // turnover and 6 for the share.
    int LongitudMaxima;
    // Copied to each of the family's rows. Only the staff family has a number, 20, the same one
    // the visible dadesplantilla edit uses; the others hold 0.
    int Ayuda;
    // True makes the family's rows in the order 4, 3, 2, 1 and false in the order 1, 2, 3, 4. It
    // changes only the order of creation: the number in a name still means the same shareholder.
    bool Descendente;
};
// The order of the entries and their last value together fix the order of the 16 rows: owners 1 to
// 4, staff 4 to 1, turnover 1 to 4, share 4 to 1. Sorting the entries or making the directions
// alike would change the sequence that the data file relies on. The owner entry has a special
// role, as the other families refer to its controls by name.
constexpr TFamiliaAccionista kFamilias[] = {
    {"fitxempac", "Accionista majoritari", 60, 0, false},
    {"fitxempacplan", "plantilla dins de la distribució de capital", 7, 20, true},
    {"fitxempacfact", "facturació dins de la distribució de capital", 15, 0, false},
    {"fitxempacpar", "participació dins de la distribució de capital", 6, 0, true},
};

// Makes the hidden rows on the first call and returns the same object on later ones. The object
// has to outlive the page's table, because the rows carry pointers to names composed here; a plain
// local would be destroyed on return. Callers get a reference, so they must not add rows to it:
// ControlesPagina2() copies the rows once and would not see later ones.
TFilasGeneradas& Accionistas() {
    // The lambda runs once, when control first passes here, and C++ makes other threads wait until
    // it has finished. It allows several statements to initialise a single static, with no
    // separate flag for "already built".
    static TFilasGeneradas filas = [] {
        // Collects both the finished rows and the texts made for them; the rows come out in the
        // order in which they are added.
        TFilasGeneradas g;
        // The outer loop goes by family and not by shareholder, so the four owners come first,
        // then the four staff fields, and so on. Swapping the two loops would give the same 16
        // names in another order.
        for (const TFamiliaAccionista& f : kFamilias) {
            // Compares the text through QString, since == on two char pointers would compare
            // addresses. The match is exact: "fitxempacplan" also begins with "fitxempac" but
            // gives false, so that only the owner family is treated as owner.
            const bool propietario = QString::fromUtf8(f.Prefijo) == QLatin1String("fitxempac");
            // Here k is the position within the family, not the shareholder's number, which is
            // worked out from it below. It starts at 1 because the names end in 1 to 4.
            for (int k = 1; k <= 4; ++k) {
                // For a descending family k = 1, 2, 3, 4 gives n = 4, 3, 2, 1; otherwise n equals
                // k. The 5 is the number of rows plus one, so it must change along with the loop's
                // limit: with six rows it would have to be 7, or the numbers would run down to 0
                // and below.
                const int n = f.Descendente ? 5 - k : k;
                // The joined QString is a temporary, so a pointer into it would dangle after this
                // statement; Texto() supplies the text that the row can go on pointing to.
                // Required and enabled are opposites here: an owner row is enabled and not
                // required, the other three families are required and disabled. For "fitxempacpar"
                // with k = 2, n is 3, which gives "fitxempacpar3" with Obligado true, Habilitado
                // false and a limit of 6. All 16 are hidden.
                TFilaControl fila{.Nombre = g.Texto(QString::fromUtf8(f.Prefijo) + QString::number(n)),
                                  .Tipo = TTipoControl::Edit,
                                  .NombreCampo = f.NombreCampo,
                                  .Obligado = !propietario,
                                  .LongitudMaxima = f.LongitudMaxima,
                                  .Ayuda = f.Ayuda,
                                  .Habilitado = propietario,
                                  .Banderas = bfOculto};
                // Ties the field to the owner of the same shareholder, and so has to use n and not
                // k. The first staff row made is "fitxempacplan4" (k = 1, n = 4) and must name
                // "fitxempac4"; with k it would name "fitxempac1", another shareholder. Owner rows
                // depend on no other field and keep the default.
                if (!propietario) fila.ObligadoSi = g.Texto(QStringLiteral("fitxempac") + QString::number(n));
                // The row is handed over only once ObligadoSi is set, since fila is a local of
                // this pass and is not touched again afterwards.
                g.Anyadir(fila);
            }
        }
        // The collected rows become the static's value, so g itself is not used after this point.
        return g;
    }();
    // Returned by reference and not by value, so that views of the rows refer to the lasting
    // object and not to a temporary copy.
    return filas;
}

// Joins the fixed table and the generated rows into one list, because the page hands out a single
// span and a span needs its rows side by side in memory. Each call builds a new list; the static
// in ControlesPagina2() keeps this to one call.
std::vector<TFilaControl> Pagina2() {
    // The constexpr array has a fixed size and cannot take more rows, so it is copied into a
    // vector. The visible rows go first, in the order written above.
    std::vector<TFilaControl> r(std::begin(kPagina2), std::end(kPagina2));
    // Appends the 16 hidden rows after the fixed ones, keeping their order. Only the row
    // structures are copied: their names still point to the texts made in Accionistas(), which is
    // why that object must stay alive. The vector may move its storage while growing, which does
    // no harm here because no span of it exists yet.
    for (const TFilaControl& f : Accionistas().Filas()) r.push_back(f);
    // Returned by value, which moves the vector or builds it in place, so the rows are not copied
    // a second time.
    return r;
}
}  // namespace

// Unlike ControlesPagina1(), this page cannot point straight at its constexpr table, as part of
// its rows are made at run time. The first call builds the list and later calls return a view of
// the same rows, so callers may keep the span and pointers into it.
std::span<const TFilaControl> ControlesPagina2() {
    // Without static the vector would be freed on return and the span would point to released
    // memory; const keeps later code from adding a row, which could move the storage under spans
    // already handed out. Building it calls Accionistas() first, so that static is finished
    // earlier and, as statics are destroyed in reverse order, outlives this list that points to
    // its names.
    static const std::vector<TFilaControl> filas = Pagina2();
    // The vector converts to a span over its storage, with the count of fixed rows plus 16 as its
    // length, so a row added to either table needs no count changed here.
    return filas;
}
