// The submission document of a full application: eleven participants, every table of the form and
// of the frame twenty rows long, every field filled and every cost row of a category, read from
// the real form and frame; beside it, one save of the same application (serialise, digest,
// encipher, write), the step a user waits for on every change.
#include "BenchComun.h"
#include "common/FicheroDatos.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "framework/ULecturaComponentes.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"
#include "submission/UGeneradorXMLSolicitud.h"
#include "subforms/UFrame_empresas.h"

#include <QHash>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kNombre = QStringLiteral("envio");
constexpr int kParticipantes = 11;
constexpr int kFilas = 20;

struct Carpeta : bench::Carpeta {
    Carpeta() {
        plat::setMessageResponder([](const plat::MsgRequest& r) {
            return r.buttons == plat::MsgButtons::Ok ? plat::MsgResult::Ok : plat::MsgResult::Yes;
        });
    }
    ~Carpeta() { plat::setMessageResponder(nullptr); }
};

// The cost tables and their type column, whose rows walk through the category codes.
int ColumnaTipo(const QString& tabla) {
    static const QHash<QString, int> kTipo = {{"dpc", 2},  {"dcd2", 2}, {"dmi", 2},  {"das", 2},  {"dad", 1},  {"ddg", 1},
                                              {"dpcp", 2}, {"dpc2", 2}, {"dcd3", 2}, {"dmi2", 2}, {"dasp", 2}, {"dad2", 1}};
    return kTipo.value(tabla, -1);
}

// Every edit filled, every grid twenty rows of amounts (the totals read them on every load).
void Rellenar(const TComponentes& componentes) {
    static const char* const kCodigos[] = {"R", "D", "I", "R (ane)", "D (ane)", "I (ane)", "AI"};
    for (QObject* o : componentes.Lista()) {
        if (auto* e = qobject_cast<QLineEdit*>(o)) {
            e->setText(QStringLiteral("1.234,56"));
        } else if (auto* g = qobject_cast<TStringAlignGrid*>(o)) {
            const int tipo = ColumnaTipo(g->objectName());
            g->SetRowCount(kFilas + 1);
            for (int r = 1; r <= kFilas; ++r)
                for (int c = 0; c <= g->ColCount(); ++c)
                    g->SetCells(c, r, c == tipo ? QString::fromLatin1(kCodigos[r % 7]) : QStringLiteral("12,50"));
        }
    }
}

// The application with its participants written, opened in a form whose own fields are then filled.
std::unique_ptr<TFZEMVO> AbrirCompleta() {
    {
        TFZEMVO plantilla;
        TFrame_empresas* frame = plantilla.Participantes()->Frame();
        Rellenar(frame->ComponentesFrame());
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        bench::AnyadirParticipantes(frame, raiz.Get_Datos().Get_Anexos(), kParticipantes);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
    }
    auto f = std::make_unique<TFZEMVO>();
    f->AbrirSolicitud(kNombre);
    Rellenar(f->Componentes());
    f->Edit(QStringLiteral("dadgnemp"))->setText(QString::number(kParticipantes));
    f->Edit(QStringLiteral("projambit"))
        ->setText(QStringLiteral("Projectes col·laboratius de recerca, desenvolupament experimental i innovació"));
    return f;
}

void BM_GenerarXMLSolicitud(benchmark::State& st) {
    Carpeta carpeta;
    const auto f = AbrirCompleta();
    const TLecturaComponentes form(f->Componentes());
    const TLecturaComponentes frame(f->Participantes()->Frame()->ComponentesFrame());
    const TOrigenEnvio origen{form, frame, f->Raiz()};
    QString xml;
    for (auto _ : st) {
        GenerarXMLSolicitud(origen, QString(), xml);
        benchmark::DoNotOptimize(xml.size());
    }
    st.counters["bytes"] = double(xml.toUtf8().size());
    st.counters["empresas"] = double(xml.count(QStringLiteral("<empresa>")));
}

// The reference: one save of the same application.
void BM_GuardarSolicitudEnvio(benchmark::State& st) {
    Carpeta carpeta;
    const auto f = AbrirCompleta();
    for (auto _ : st) f->GuardarSolicitud();
}

}  // namespace

BENCHMARK(BM_GenerarXMLSolicitud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuardarSolicitudEnvio)->Unit(benchmark::kMillisecond);
