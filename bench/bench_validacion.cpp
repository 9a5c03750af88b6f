// The whole-application check on a full application (eleven participants, every table of the form
// and of the annexes twenty rows long, every field filled), beside one save of the same application.
#include "BenchComun.h"
#include "common/FicheroDatos.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "framework/UServicios.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kNombre = QStringLiteral("completa");
constexpr int kParticipantes = 11;
constexpr int kFilas = 20;

// The program folder with the application's attachment folder.
struct Carpeta : bench::Carpeta {
    Carpeta() { QDir().mkpath(dir.path() + QStringLiteral("/Sol·licituds/") + kNombre); }
};

using Principal = bench::TPrincipalContador;

void Llenar(const TComponentes& componentes) {
    for (QObject* o : componentes.Lista()) {
        if (auto* e = qobject_cast<QLineEdit*>(o)) {
            e->setText(QStringLiteral("1.234,56"));
        } else if (auto* g = qobject_cast<TStringAlignGrid*>(o); g && g->objectName() != QLatin1String("empresaspp")) {
            g->SetRowCount(kFilas + 1);
            for (int r = 1; r <= kFilas; ++r)
                for (int c = 0; c <= g->ColCount(); ++c) g->SetCells(c, r, QStringLiteral("1.234,56"));
            // The activities' dates are dates, as their editor writes them.
            if (g->objectName() == QLatin1String("act"))
                for (int r = 1; r <= kFilas; ++r) {
                    g->SetCells(2, r, QStringLiteral("01/02/2019"));
                    g->SetCells(3, r, QStringLiteral("30/11/2019"));
                }
        }
    }
}

// The application with its eleven annexes, opened in a form whose own fields and tables are full.
std::unique_ptr<TFZEMVO> AbrirCompleta() {
    {
        TFZEMVO plantilla;
        TFrame_empresas* frame = plantilla.Participantes()->Frame();
        Llenar(frame->ComponentesFrame());
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        const TXMLAnexosType anexos = raiz.Get_Datos().Get_Anexos();
        for (int i = 1; i <= kParticipantes; ++i) {
            frame->Edit(QStringLiteral("fitxempnom"))->setText(QStringLiteral("Empresa %1").arg(i));
            const TXMLAnexoType a = anexos.Add();
            a.Set_Id(QStringLiteral("B%1").arg(10000000 + i));
            frame->GuardarCampos(a.Get_Datos_anexo().Get_Campos(), true);
            frame->GuardarTablas(a.Get_Datos_anexo().Get_Tablas());
        }
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
    }
    auto f = std::make_unique<TFZEMVO>();
    f->AbrirSolicitud(kNombre);
    Llenar(f->Componentes());
    f->Edit(QStringLiteral("dadgnemp"))->setText(QString::number(kParticipantes));
    f->Edit(QStringLiteral("dginiral"))->setText(QStringLiteral("01/01/2019"));
    f->Edit(QStringLiteral("dgfinral"))->setText(QStringLiteral("31/12/2019"));
    f->Edit(QStringLiteral("ruta"))->setText(QStringLiteral("memoria.pdf"));
    return f;
}

void BM_ValidarSolicitudCompleta(benchmark::State& st) {
    Carpeta carpeta;
    Principal principal;
    auto f = AbrirCompleta();
    for (auto _ : st) {
        principal.Limpiar();
        f->ValidarSolicitud();
        benchmark::DoNotOptimize(principal.filas);
    }
    st.counters["filas"] = principal.filas;
    st.counters["participants"] = f->Grid(QStringLiteral("empresaspp"))->RowCount() - 2;
}

// The reference: one save of the same application (fields and tables into the document, digest,
// encipher, atomic write).
void BM_GuardarSolicitudCompleta(benchmark::State& st) {
    Carpeta carpeta;
    Principal principal;
    auto f = AbrirCompleta();
    for (auto _ : st) f->GuardarSolicitud();
}

}  // namespace

BENCHMARK(BM_ValidarSolicitudCompleta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuardarSolicitudCompleta)->Unit(benchmark::kMillisecond);
