// The participants of a full application: opening an application with eleven participants whose
// frame tables all hold ten rows, and switching between two participants. Beside each, the bare
// figure for the same work on plain Qt widgets: as many line edits, check boxes, combo boxes,
// memos and tables as the form and the frame have, created (opening) or filled with the same
// values (switching).
#include "BenchComun.h"
#include "common/FicheroDatos.h"
#include "form/ReglasZEMVO.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "framework/CheckBoxEx.h"
#include "framework/UCampos.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/ReglasFrame.h"
#include "subforms/UFrame_empresas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kNombre = QStringLiteral("completa");
constexpr int kParticipantes = 11;
constexpr int kFilas = 10;

struct Carpeta : bench::Carpeta {
    Carpeta() {
        // A field rule that speaks while the data is written or loaded never waits for a user.
        plat::setMessageResponder([](const plat::MsgRequest& r) {
            return r.buttons == plat::MsgButtons::Ok ? plat::MsgResult::Ok : plat::MsgResult::Yes;
        });
    }
    ~Carpeta() { plat::setMessageResponder(nullptr); }
};

// Counts of the controls of a form and its frame, by kind.
struct Cuenta {
    int edits = 0, casillas = 0, listas = 0, memos = 0, tablas = 0;
    void Sumar(const TComponentes& c) {
        for (QObject* o : c.Lista()) {
            if (qobject_cast<QLineEdit*>(o)) ++edits;
            else if (qobject_cast<QCheckBox*>(o)) ++casillas;
            else if (qobject_cast<QComboBox*>(o)) ++listas;
            else if (qobject_cast<QPlainTextEdit*>(o)) ++memos;
            else if (qobject_cast<QTableWidget*>(o)) ++tablas;
        }
    }
};

// A participant annex as the frame writes it, every table ten rows long, every edit filled.
void EscribirAplicacion() {
    TFZEMVO plantilla;
    TFrame_empresas* frame = plantilla.Participantes()->Frame();
    // The project's name and dates are the form's, copied in on every load: they stay as the
    // form has them (empty), as in any application the program wrote.
    const QStringList delFormulario = {QStringLiteral("fitxempproj"), QStringLiteral("fitxempdginiral"),
                                       QStringLiteral("fitxempdgfinral"), QStringLiteral("fitxempnum")};
    for (QObject* o : frame->ComponentesFrame().Lista()) {
        if (delFormulario.contains(o->objectName())) continue;
        // The agency-code labels are empty in an application that was never submitted.
        if (o->objectName().startsWith(QLatin1String("codTAVEK_S_"))) continue;
        // The date of the declaration is a real date, the month as its picker writes it.
        if (o->objectName() == QLatin1String("fdiaf")) qobject_cast<QLineEdit*>(o)->setText(QStringLiteral("15"));
        else if (o->objectName() == QLatin1String("fmesf")) qobject_cast<QLineEdit*>(o)->setText(QStringLiteral("Gener"));
        else if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(QStringLiteral("1.234,56"));
        else if (auto* g = qobject_cast<TStringAlignGrid*>(o)) {
            g->SetRowCount(kFilas + 1);
            for (int r = 1; r <= kFilas; ++r)
                for (int c = 0; c <= g->ColCount(); ++c) g->SetCells(c, r, QStringLiteral("valor %1.%2").arg(r).arg(c));
        }
    }
    // A company with its own legal personality: the fields of the other legal form are empty, as
    // the frame leaves them whenever a participant is shown or the legal form is ticked.
    frame->Control<TCheckBoxEx>(QStringLiteral("fitxemppj1"))->setChecked(true);
    frame->Reglas().DeshabilitarGruposPJ();
    frame->Reglas().HabilitarGruposPJ();
    // The totals as the form computes them from those tables, as in any annex the program wrote.
    plantilla.TotalesParticipante();
    plantilla.ResumenActividades();
    QDomDocument doc = DocumentoVacio();
    const TXMLSolicitudType raiz = GetSolicitud(doc);
    EscribirCabeceraNueva(raiz);
    raiz.Get_Datos().Get_Campos();
    raiz.Get_Datos().Get_Tablas();
    const TXMLAnexosType anexos = raiz.Get_Datos().Get_Anexos();
    bench::AnyadirParticipantes(frame, anexos, kParticipantes);
    CalcularHash(raiz);
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
}

// Creation and open only: freeing the form is left out, as it is of the bare figures.
void BM_AbrirOnceParticipantes(benchmark::State& st) {
    Carpeta carpeta;
    EscribirAplicacion();
    for (auto _ : st) {
        auto f = std::make_unique<TFZEMVO>();
        f->AbrirSolicitud(kNombre);
        benchmark::DoNotOptimize(f->Reglas().Compartido().Anexos.Count());
        st.PauseTiming();
        f.reset();
        st.ResumeTiming();
    }
}

// Participant 1, then 2, then 1 ...: the change check, the clearing and the loading of an annex
// whose fifteen tables hold ten rows each.
void BM_CambiarParticipante(benchmark::State& st) {
    Carpeta carpeta;
    EscribirAplicacion();
    auto f = std::make_unique<TFZEMVO>();
    f->AbrirSolicitud(kNombre);
    TParticipantes& p = *f->Participantes();
    // Nothing was edited, so no question may come up; one that does ends the figure.
    int preguntas = 0;
    plat::setMessageResponder([&](const plat::MsgRequest&) {
        ++preguntas;
        return plat::MsgResult::No;
    });
    int fila = 1;
    for (auto _ : st) {
        fila = fila == 1 ? 2 : 1;
        p.empresaspp()->SetRow(fila);
        p.empresasppClick();
    }
    plat::setMessageResponder(nullptr);
    if (preguntas > 0) st.SkipWithError("a participant switch without edits asked a question");
}

Cuenta ContarControles(bool conFormulario) {
    TFZEMVO f;
    Cuenta c;
    if (conFormulario) c.Sumar(f.Componentes());
    c.Sumar(f.Participantes()->Frame()->ComponentesFrame());
    return c;
}

// The floor of the opening: as many bare Qt fields as the form and its frame have, each edit with
// its label, laid out on one page, and as many bare tables.
void BM_BaseCrearControles(benchmark::State& st) {
    const Cuenta c = ContarControles(true);
    st.counters["campos"] = c.edits + c.casillas + c.listas + c.memos;
    st.counters["tablas"] = c.tablas;
    for (auto _ : st) {
        auto raiz = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(raiz.get());
        for (int i = 0; i < c.edits; ++i) {
            auto* e = new QLineEdit(raiz.get());
            auto* t = new QLabel(QStringLiteral("Camp %1").arg(i), raiz.get());
            t->setBuddy(e);
            l->addWidget(t);
            l->addWidget(e);
        }
        for (int i = 0; i < c.casillas; ++i) l->addWidget(new QCheckBox(QStringLiteral("Sí"), raiz.get()));
        for (int i = 0; i < c.listas; ++i) l->addWidget(new QComboBox(raiz.get()));
        for (int i = 0; i < c.memos; ++i) l->addWidget(new QPlainTextEdit(raiz.get()));
        for (int i = 0; i < c.tablas; ++i) new QTableWidget(2, 8, raiz.get());
        l->activate();
        benchmark::DoNotOptimize(raiz.get());
        st.PauseTiming();
        raiz.reset();
        st.ResumeTiming();
    }
}

// The floor of the opening with its data: the same bare widgets, the application's plain XML text
// parsed by QDomDocument (no cipher), and the first participant's values set into the bare edits by
// name.
void BM_BaseAbrirConDatos(benchmark::State& st) {
    Carpeta carpeta;
    EscribirAplicacion();
    const QByteArray texto = TextoFichero(LeerSolicitud(kNombre));
    const Cuenta c = ContarControles(true);
    for (auto _ : st) {
        auto raiz = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(raiz.get());
        QHash<QString, QLineEdit*> porNombre;
        for (int i = 0; i < c.edits; ++i) {
            auto* e = new QLineEdit(raiz.get());
            auto* t = new QLabel(QStringLiteral("Camp %1").arg(i), raiz.get());
            t->setBuddy(e);
            l->addWidget(t);
            l->addWidget(e);
            porNombre.insert(QStringLiteral("e%1").arg(i), e);
        }
        for (int i = 0; i < c.casillas; ++i) l->addWidget(new QCheckBox(QStringLiteral("Sí"), raiz.get()));
        for (int i = 0; i < c.listas; ++i) l->addWidget(new QComboBox(raiz.get()));
        for (int i = 0; i < c.memos; ++i) l->addWidget(new QPlainTextEdit(raiz.get()));
        for (int i = 0; i < c.tablas; ++i) new QTableWidget(2, 8, raiz.get());
        l->activate();
        QDomDocument doc;
        doc.setContent(texto);
        const QDomElement campos = doc.documentElement()
                                       .firstChildElement(QStringLiteral("datos"))
                                       .firstChildElement(QStringLiteral("anexos"))
                                       .firstChildElement(QStringLiteral("anexo"))
                                       .firstChildElement(QStringLiteral("datos_anexo"))
                                       .firstChildElement(QStringLiteral("campos"));
        int i = 0;
        for (QDomElement e = campos.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            if (QLineEdit* w = porNombre.value(QStringLiteral("e%1").arg(i++)))
                w->setText(e.firstChildElement(QStringLiteral("valor")).text());
        benchmark::DoNotOptimize(raiz.get());
        st.PauseTiming();
        raiz.reset();
        st.ResumeTiming();
    }
}

// The floor of the switch: the frame's edits given new texts and its tables refilled with ten rows,
// twice (the old participant written out is not counted: a bare form has no annex).
void BM_BaseRellenarFrame(benchmark::State& st) {
    const Cuenta c = ContarControles(false);
    QWidget raiz;
    QList<QLineEdit*> edits;
    QList<QTableWidget*> tablas;
    for (int i = 0; i < c.edits; ++i) edits << new QLineEdit(&raiz);
    for (int i = 0; i < c.tablas; ++i) tablas << new QTableWidget(2, 8, &raiz);
    int vuelta = 0;
    for (auto _ : st) {
        for (int vez = 0; vez < 2; ++vez) {
            const QString v = QString::number(++vuelta);
            for (QLineEdit* e : edits) e->setText(v);
            for (QTableWidget* t : tablas) {
                t->clearContents();
                t->setRowCount(kFilas + 1);
                for (int r = 0; r <= kFilas; ++r)
                    for (int col = 0; col < t->columnCount(); ++col) t->setItem(r, col, new QTableWidgetItem(v));
            }
        }
    }
}

}  // namespace

BENCHMARK(BM_AbrirOnceParticipantes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseCrearControles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseAbrirConDatos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CambiarParticipante)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseRellenarFrame)->Unit(benchmark::kMillisecond);
