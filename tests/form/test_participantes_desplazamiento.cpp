// At 1280x720 with the error list docked, the participants page scrolls as one: the participant
// frame's own pages add no scroll bar of their own inside it and show their whole contents.
#include "FormularioZEMVOPrueba.h"
#include "framework/UPaginas.h"
#include "subforms/UFrame_empresas.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>

using namespace zemvo_prueba;
using namespace testing_support;

namespace {
struct ParticipantesDesplazamiento : FormularioPrueba {};
}  // namespace

TEST_F(ParticipantesDesplazamiento, OneScrollBarForThePageAndTheFramesPagesWhole) {
    w->resize(1280, 720);
    Crear(QStringLiteral("c"));
    TFZEMVO* f = Abrir(QStringLiteral("c"));
    ASSERT_TRUE(f);
    {
        MessageRecorder rec(true);
        w->Accion(QStringLiteral("Validar"))->trigger();
    }
    auto* frame = f->findChild<TFrame_empresas*>(QStringLiteral("Frame_empresas1"));
    ASSERT_TRUE(frame);
    f->MostrarControl(frame);
    auto* pagina = f->findChild<QScrollArea*>(QStringLiteral("sc13_area"));
    ASSERT_TRUE(pagina);
    TPaginas* paginas = frame->AdvPageControl2();
    for (const char* nombre : {"AdvTabSheet1", "AdvTabSheet11"}) {
        SCOPED_TRACE(nombre);
        QWidget* p = paginas->Pagina(QString::fromLatin1(nombre));
        ASSERT_TRUE(p);
        paginas->setCurrentIndex(paginas->indexOf(p));
        auto* caja = p->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(caja && caja->widget());
        // The page scrolls; the frame's page inside it shows all it holds, without a bar of its own.
        ZTRY_VERIFY(caja->isVisible() && caja->viewport()->height() >= caja->widget()->sizeHint().height() &&
                    pagina->verticalScrollBar()->isVisible());
        EXPECT_FALSE(caja->verticalScrollBar()->isVisible());
        EXPECT_GT(pagina->verticalScrollBar()->maximum(), 0);
    }
}
