// The form binding: a document's fields and tables into a registry of every field kind and back.
#include "FuzzComun.h"
#include "common/FicheroDatos.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UEnlace.h"
#include "platform/TStringAlignGrid.h"

namespace {
// The controls are children of w, which is declared before comps, so on destruction the registry
// goes first and the controls it lists go after it.
struct Registro {
    QWidget w;
    TComponentes comps;
    Registro() {
        auto alta = [&](QWidget* c, const char* nombre, unsigned op = ocNinguna) {
            c->setObjectName(QString::fromLatin1(nombre));
            comps.Registrar(c, op);
        };
        alta(new TPBEditEx(&w), "nom");
        alta(new TMemoEx(&w), "memo");
        alta(new TCheckBoxEx(&w), "si");
        auto* combo = new TComboBoxExt(&w);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        alta(combo, "tipus");
        auto* g = new TStringAlignGrid(&w);
        g->SetColCount(3);
        alta(g, "taula");
        // The grid that differs from "taula" by its option alone: ocNoGuardar against the default
        // ocNinguna.
        alta(new TStringAlignGrid(&w), "calculada", ocNoGuardar);
    }
};
}  // namespace

// The registry is built on the first input and reused, so values loaded from one input are still
// in the controls for the next.
ZERIVA_FUZZ_CUERPO({
    static Registro r;
    QDomDocument doc = CargarDocumento(entrada);
    const TXMLDatosType datos = GetSolicitud(doc).Get_Datos();
    try {
        // A throw here ends the field load alone; the tables and both saves still run.
        enlace::CargarCampos(r.comps, datos.Get_Campos());
    } catch (const std::exception&) {}
    enlace::CargarTablas(r.comps, datos.Get_Tablas());
    enlace::GuardarCampos(r.comps, datos.Get_Campos());
    enlace::GuardarTablas(r.comps, datos.Get_Tablas());
    (void)TextoFichero(doc);
})
