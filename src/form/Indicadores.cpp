/*
 * Wires the indicator edits by name from one shared table, so a new table entry needs no code
 * here. Instalar resolves the control handles before anything else, since the entry and exit hooks
 * and the heading alignment all look controls up through them. Leaving an edit leads to
 * indicadorExit, which checks the value and then recomputes through CalcularIndicadores.
 */
#include "form/Indicadores.h"

#include "common/UUtilidades.h"
#include "form/ControlesFormulario.h"
#include "framework/PBEditEx.h"

#include <QLabel>
#include <QLineEdit>

TReglasIndicadores::TReglasIndicadores(IContextoReglas& form, QObject* parent) : TReglasPagina(form, parent) {}

void TReglasIndicadores::Instalar() {
    ResolverAsas();
    using indicadores::TTipo;
    for (const indicadores::TIndicador& ind : indicadores::Tabla()) {
        QStringList nombres;
        for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y)
            nombres << indicadores::NombreEntrada(ind.Numero, y);
        // Computed indicators count as amounts, so their text is cleaned on entry too, but they
        // get no key filter and no exit check.
        const bool importe = ind.Tipo == TTipo::Importe || ind.Tipo == TTipo::Calculado;
        // Every year of an indicator is named by the indicator in the messages and the checks.
        for (const QString& n : nombres)
            if (auto* d = C<TPBEditEx>(n)) d->SetNombreCampo(indicadores::NombreCampo(ind));
        if (ind.Tipo != TTipo::Calculado) Teclas(nombres, importe ? reglas::TTeclas::Importe : reglas::TTeclas::Digitos);
        AlEntrar(nombres, [this, importe](QWidget* w) {
            AyudaAlEntrar(w);
            if (TCampo* c = CampoDe(w); c && importe) c->SetTexto(LimpiarImporte(c->Texto()));
        });
        // The handler keeps a reference to ind after the loop ends, so the table's entries must
        // outlive these rules.
        if (ind.Tipo != TTipo::Calculado) AlSalir(nombres, [this, &ind](QWidget* w) { indicadorExit(w, ind); });
    }
    AlinearAnyos();
}

namespace {
const QString kTitulo = QStringLiteral("lbanys");
}

// Static because the initializer of FTitulos calls it while the object is still being built.
QStringList TReglasIndicadores::Titulos() {
    QStringList r;
    for (const TFilaControl& f : ControlesIndicadores())
        if (const QString n = QString::fromUtf8(f.Nombre); f.Tipo == TTipoControl::Etiqueta && n.startsWith(kTitulo)) r << n;
    return r;
}

void TReglasIndicadores::AlinearAnyos() {
    // The year headings take the width of the edits beneath them, so each heads its column; the
    // first indicator of each section has them.
    for (const indicadores::TIndicador& ind : indicadores::Tabla())
        for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y) {
            // A Numero of 3 and a year of 2020 give "lbanys3_2020"; indicators without headings
            // find none and are skipped below.
            const TAsa<QLabel>* titulo = FTitulos.De(kTitulo + QStringLiteral("%1_%2").arg(ind.Numero).arg(y));
            const TAsa<QLineEdit>* campo = FIndicadores.De(indicadores::NombreEntrada(ind.Numero, y));
            if (!titulo || !*titulo || !campo || !*campo) continue;
            QLabel* t = titulo->Control();
            t->setFixedWidth(campo->Control()->minimumWidth());
            t->setAlignment(Qt::AlignCenter);
            QFont negreta = t->font();
            negreta.setBold(true);
            t->setFont(negreta);
        }
}

void TReglasIndicadores::indicadorExit(QWidget* campo, const indicadores::TIndicador& ind) {
    ComprobarSalida(campo, [&ind](QString& v) { return indicadores::Comprobar(ind, v); });
    // Runs after the check, which may rewrite the text, so the totals use the value as it was
    // left.
    CalcularIndicadores();
}

void TReglasIndicadores::CalcularIndicadores() {
    indicadores::Calcular([this](const QString& n) -> QLineEdit* {
        const TAsa<QLineEdit>* a = FIndicadores.De(n);
        return a ? a->Control() : nullptr;
    });
}
