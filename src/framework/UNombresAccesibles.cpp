#include "framework/UNombresAccesibles.h"

#include "framework/FocoCampo.h"
#include "framework/UBloqueoCampos.h"
#include "framework/UIndicadores.h"
#include "framework/UTablaControles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QAction>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <optional>

namespace {

// What a label says, as plain text: no mnemonic mark, markup or closing colon.
QString TextoEtiqueta(const QLabel* l) {
    QString t = l->text();
    if (Qt::mightBeRichText(t)) t = QTextDocumentFragment::fromHtml(t).toPlainText();
    t = SinMnemonico(t).simplified();
    while (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed();
}

bool EsControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Names the cells of every matrix laid out below a layout: a field at (r, c) with a row title at
// (r, 0) and a column title in the first row.
void NombrarMatrices(QLayout* l) {
    if (!l) return;
    if (auto* g = qobject_cast<QGridLayout*>(l); g && g->rowCount() > 1 && g->columnCount() > 1) {
        // What sits at each cell, as the layout's own lookup by position answers it (the first item
        // covering the cell), taken in one pass over the items instead of a search per cell.
        const int filas = g->rowCount(), columnas = g->columnCount();
        QList<QLayoutItem*> celdas(qsizetype(filas) * columnas, nullptr);
        for (int i = 0; i < g->count(); ++i) {
            int r, c, rs, cs;
            g->getItemPosition(i, &r, &c, &rs, &cs);
            QLayoutItem* it = g->itemAt(i);
            for (int y = qMax(r, 0); y < qMin(r + rs, filas); ++y)
                for (int x = qMax(c, 0); x < qMin(c + cs, columnas); ++x)
                    if (QLayoutItem*& celda = celdas[qsizetype(y) * columnas + x]; !celda) celda = it;
        }
        auto en = [&](int r, int c) -> QWidget* {
            const QLayoutItem* it = celdas[qsizetype(r) * columnas + c];
            return it ? it->widget() : nullptr;
        };
        auto etiqueta = [&](int r, int c) {
            const auto* e = qobject_cast<const QLabel*>(en(r, c));
            return e ? TextoEtiqueta(e) : QString();
        };
        // Each title read once, when a cell of its row or column first asks for it.
        QList<std::optional<QString>> titulosColumna(columnas);
        for (int r = 1; r < filas; ++r) {
            std::optional<QString> fila;
            for (int c = 1; c < columnas; ++c) {
                QWidget* w = en(r, c);
                if (!w || !EsControl(w) || qobject_cast<QAbstractButton*>(w)) continue;
                if (!fila) fila = etiqueta(r, 0);
                std::optional<QString>& columna = titulosColumna[c];
                if (!columna) columna = etiqueta(0, c);
                if (!fila->isEmpty() && !columna->isEmpty()) w->setAccessibleName(*fila + QStringLiteral(", ") + *columna);
            }
        }
    }
    for (int i = 0; i < l->count(); ++i) NombrarMatrices(l->itemAt(i)->layout());
}

QString TextoBoton(const QAbstractButton* b) { return SinMnemonico(b->text()).trimmed(); }

// A button that shows a symbol rather than words: the arrow "V" or "..." of a picker, or an icon.
bool SoloSimbolo(const QAbstractButton* b) {
    const QString t = TextoBoton(b);
    return t.isEmpty() || t == QLatin1String("V") || t == QLatin1String("...") || t == QStringLiteral("…");
}

QString Nombre(QWidget* w, const QHash<const QWidget*, const QLabel*>& captions, const TConstructorControles* c);

// A help button: every one reads "AJUDA", so its name says whose help it is.
bool EsBotonAyuda(const QAbstractButton* b) { return TextoBoton(b).compare(QLatin1String("AJUDA"), Qt::CaseInsensitive) == 0; }

QString NombreAyuda(const QString& deQue) { return QStringLiteral("Ajuda: ") + deQue; }

// What the control tables say of their rows: a picker's button is named after the field it fills
// (the field naming it as CompoFoco, else the field its line begins with), a check box of a group
// after the group's question too. A help button is named after the field or question its line
// begins with; on a line of its own after its titled box (its own, else the one its table is in),
// and at the head of a table, where it helps with what follows, after the next control's titled box
// or, outside one, the control.
void NombrarPorFilas(const TConstructorControles& c, const QHash<const QWidget*, const QLabel*>& captions) {
    QHash<QString, QWidget*> campoDeBoton;
    QWidget* campoDeLinea = nullptr;
    QString nombreDeLinea, seccion;
    QList<QWidget*> ayudasPendientes;  // help buttons named after the next control
    const TFilaControl* anterior = nullptr;
    auto nombreDe = [&](QWidget* campo) {
        return campo->accessibleName().isEmpty() ? Nombre(campo, captions, &c) : campo->accessibleName();
    };
    for (QObject* o : c.Componentes()) {
        auto* w = qobject_cast<QWidget*>(o);
        const TFilaControl* f = w ? c.Fila(w) : nullptr;
        if (!f) continue;
        // Rows of one table lie next to each other; a new table, as the first row, starts with no
        // titled box.
        if (!anterior || f != anterior + 1) seccion.clear();
        anterior = f;
        if (f->Seccion && *f->Seccion) seccion = QString::fromUtf8(f->Seccion);
        if (f->CompoFoco && *f->CompoFoco) campoDeBoton.insert(QString::fromUtf8(f->CompoFoco), w);
        const bool mismaLinea = f->Banderas & bfMismaLinea;
        // The row's kind says what the control is: its factory made a button or a check box of it.
        if (f->Tipo == TTipoControl::Boton) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (!mismaLinea) {
                campoDeLinea = nullptr;
                nombreDeLinea.clear();
            }
            if (!w->accessibleName().isEmpty()) continue;
            if (EsBotonAyuda(b)) {
                const QString deQue = !nombreDeLinea.isEmpty() ? nombreDeLinea : seccion;
                if (deQue.isEmpty()) ayudasPendientes << w;
                else w->setAccessibleName(NombreAyuda(deQue));
                continue;
            }
            QWidget* campo = campoDeBoton.value(w->objectName(), mismaLinea ? campoDeLinea : nullptr);
            if (SoloSimbolo(b) && b->toolTip().isEmpty() && campo) {
                const QString nombre = nombreDe(campo);
                if (!nombre.isEmpty()) w->setAccessibleName(QStringLiteral("Tria: ") + nombre);
            }
            continue;
        }
        QString pregunta;
        if (f->Tipo == TTipoControl::Check && f->Grupo && *f->Grupo) {
            const QObject* g = c.Componente(QString::fromUtf8(f->Grupo));
            const TFilaControl* fg = g ? c.Fila(g) : nullptr;
            pregunta = fg ? TConstructorControles::TextoCaption(*fg) : QString();
            if (!pregunta.isEmpty() && w->accessibleName().isEmpty())
                w->setAccessibleName(pregunta + QStringLiteral(", ") + TextoBoton(static_cast<QAbstractButton*>(w)));
        }
        if (f->Banderas & bfOculto) continue;
        const QString nombre = !pregunta.isEmpty() ? pregunta : nombreDe(w);
        if (!mismaLinea) {
            campoDeLinea = w;
            nombreDeLinea = nombre;
        }
        if (const QString deQue = f->Seccion && *f->Seccion ? seccion : nombre; !deQue.isEmpty()) {
            for (QWidget* a : ayudasPendientes) a->setAccessibleName(NombreAyuda(deQue));
            ayudasPendientes.clear();
        }
    }
}

// Controls the tables give no caption of their own: the agency-code labels the form writes, the
// frame's status, and work tables that lie on hidden pages.
QString NombrePropio(const QString& n) {
    static const QHash<QString, QString> kNombres = {
        {QStringLiteral("validada"), QStringLiteral("Estat de validació de l'empresa")},
        {QStringLiteral("rolActivitat"), QStringLiteral("Rols del personal en les activitats")},
        {QStringLiteral("rolActivitatp"), QStringLiteral("Rols del personal en les activitats")},
        {QStringLiteral("rolActivitatGes"), QStringLiteral("Rols del personal en la gestió")},
        {QStringLiteral("rolActivitatGesp"), QStringLiteral("Rols del personal en la gestió")},
        {QStringLiteral("gridImp"), QStringLiteral("Personal per a la impressió")},
        {QStringLiteral("gridImp2"), QStringLiteral("Desglossament del personal per a la impressió")},
        {QStringLiteral("gridImp3"), QStringLiteral("Rols del personal per a la impressió")},
        // Shown by no rule; its page is the help on the project's title.
        {QStringLiteral("BG1"), QStringLiteral("Ajuda: Títol del projecte")},
    };
    if (n.startsWith(QLatin1String("codTAVEK_S_"))) return QStringLiteral("Codi OXALU");
    return kNombres.value(n);
}

// The indicator fields stand in lines of years: "number. indicator, year" and its cumulative
// "number. indicator, acumulat year".
void NombrarIndicadores(const QList<QWidget*>& todos) {
    QHash<QString, QWidget*> porNombre;
    porNombre.reserve(todos.size());
    for (QWidget* w : todos)
        if (!w->objectName().isEmpty()) porNombre.insert(w->objectName(), w);
    for (const indicadores::TIndicador& ind : indicadores::Tabla()) {
        const QString titulo = QStringLiteral("%1. %2").arg(ind.Numero).arg(QString::fromUtf8(ind.Etiqueta));
        for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y) {
            if (QWidget* w = porNombre.value(indicadores::NombreEntrada(ind.Numero, y)))
                w->setAccessibleName(QStringLiteral("%1, %2").arg(titulo).arg(y));
            if (QWidget* w = porNombre.value(indicadores::NombreAcumulado(ind.Numero, y)))
                w->setAccessibleName(QStringLiteral("%1, acumulat %2").arg(titulo).arg(y));
        }
    }
}

QString Nombre(QWidget* w, const QHash<const QWidget*, const QLabel*>& captions, const TConstructorControles* c);

// Names the toolbar above a table after the table, so that its "Afegir", "Editar"... are known as
// the commands of that table.
void NombrarBarras(QWidget* raiz, const QList<QWidget*>& todos) {
    // The views by name, looked up once each: a walk of the whole form per toolbar costs the open
    // dearly. A name two views share is left to the search the lookup stands for.
    QHash<QString, QAbstractItemView*> vistas;
    QList<QToolBar*> barras;
    for (QWidget* w : todos) {
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            auto it = vistas.find(v->objectName());
            if (it == vistas.end()) vistas.insert(v->objectName(), v);
            else it.value() = nullptr;
        } else if (auto* t = qobject_cast<QToolBar*>(w)) {
            barras.append(t);
        }
    }
    for (QToolBar* t : barras) {
        if (!t->objectName().startsWith(QLatin1String("tb_")) || !t->accessibleName().isEmpty()) continue;
        const QString nombre = t->objectName().mid(3);
        const auto it = vistas.constFind(nombre);
        if (it == vistas.cend() && !nombre.isEmpty()) continue;
        QAbstractItemView* g =
            it != vistas.cend() && it.value() && !nombre.isEmpty() ? it.value() : raiz->findChild<QAbstractItemView*>(nombre);
        if (g && !g->accessibleName().isEmpty())
            t->setAccessibleName(QStringLiteral("Ordres de la taula ") + g->accessibleName());
    }
}

QString Nombre(QWidget* w, const QHash<const QWidget*, const QLabel*>& captions, const TConstructorControles* c) {
    if (const QString n = NombrePropio(w->objectName()); !n.isEmpty()) return n;
    if (const QLabel* l = captions.value(w)) {
        const QString t = TextoEtiqueta(l);
        if (!t.isEmpty()) return t;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // A help button no table describes (a row editor's): the help of its window.
        if (EsBotonAyuda(b) && !(c && c->Fila(w)) && !w->window()->windowTitle().isEmpty())
            return NombreAyuda(w->window()->windowTitle());
        if (!SoloSimbolo(b)) return TextoBoton(b);
        if (!b->toolTip().isEmpty()) return b->toolTip();
    }
    if (const TFilaControl* f = c ? c->Fila(w) : nullptr) {
        const QString t = TConstructorControles::TextoCaption(*f);
        if (!t.isEmpty()) return t;
        // A table under a section heading and nothing else is named by the heading.
        if (qobject_cast<QAbstractItemView*>(w) && f->Seccion && *f->Seccion) return QString::fromUtf8(f->Seccion);
    }
    if (const auto* d = dynamic_cast<const TDatosCampo*>(w); d && !d->NombreCampo().isEmpty()) {
        QString t = d->NombreCampo();
        t[0] = t[0].toUpper();
        return t;
    }
    return w->toolTip();
}

}  // namespace

QString SinMnemonico(QString texto) {
    texto.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QChar(1), QLatin1Char('&'));
    return texto;
}

void NombrarControles(QWidget* raiz, const TConstructorControles* constructor) {
    if (!raiz) return;
    // One walk of the form serves every step: naming creates and removes no widget.
    const QList<QWidget*> todos = raiz->findChildren<QWidget*>();
    NombrarIndicadores(todos);
    QHash<const QWidget*, const QLabel*> captions;
    for (QWidget* w : todos)
        if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy() && !captions.contains(l->buddy()))
            captions.insert(l->buddy(), l);
    if (constructor) NombrarPorFilas(*constructor, captions);
    for (QWidget* w : todos) {
        if (!EsControl(w) || !w->accessibleName().isEmpty()) continue;
        // A combo box's own line edit and a view's inner parts are named with their owner.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        const QString n = Nombre(w, captions, constructor);
        if (!n.isEmpty()) w->setAccessibleName(n);
    }
    NombrarMatrices(raiz->layout());
    for (QWidget* w : todos)
        if (w->layout()) NombrarMatrices(w->layout());
    NombrarBarras(raiz, todos);
    if (constructor) bloqueo::ExplicarBloqueos(*constructor);
}

namespace {
// The letter a mnemonic or an Alt shortcut gives, upper case; a null character for none.
QChar LetraMnemonico(const QString& texto) {
    const QKeySequence m = QKeySequence::mnemonic(texto);
    if (m.isEmpty()) return {};
    const int tecla = m[0].key();
    return tecla >= Qt::Key_A && tecla <= Qt::Key_Z ? QChar(u'A' + (tecla - Qt::Key_A)) : QChar();
}

bool LetraLibre(QChar c, const QString& usadas) { return c >= u'A' && c <= u'Z' && !usadas.contains(c); }
}  // namespace

void PonerMnemonicos(QWidget* ventana) {
    if (!ventana) return;
    QString usadas;
    for (const QAction* a : ventana->findChildren<QAction*>())
        for (const QKeySequence& s : a->shortcuts())
            if (!s.isEmpty() && s[0].keyboardModifiers() == Qt::AltModifier && s[0].key() >= Qt::Key_A &&
                s[0].key() <= Qt::Key_Z)
                usadas += QChar(u'A' + (s[0].key() - Qt::Key_A));
    QList<QLabel*> sinMnemonico;
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        const QChar c = LetraMnemonico(l->text());
        if (!c.isNull()) usadas += c;
        else if (l->buddy() && l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text())) sinMnemonico << l;
    }
    for (const QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
        if (const QChar c = LetraMnemonico(b->text()); !c.isNull()) usadas += c;
    for (QLabel* l : sinMnemonico) {
        const QString t = SinMnemonico(l->text());
        qsizetype sitio = -1;
        // The first free letter that begins a word, else the first free letter.
        for (qsizetype i = 0; i < t.size() && sitio < 0; ++i)
            if ((i == 0 || !t.at(i - 1).isLetterOrNumber()) && LetraLibre(t.at(i).toUpper(), usadas)) sitio = i;
        for (qsizetype i = 0; i < t.size() && sitio < 0; ++i)
            if (LetraLibre(t.at(i).toUpper(), usadas)) sitio = i;
        if (sitio < 0) continue;
        usadas += t.at(sitio).toUpper();
        QString antes = t.left(sitio), despues = t.mid(sitio);
        antes.replace(QLatin1String("&"), QLatin1String("&&"));
        despues.replace(QLatin1String("&"), QLatin1String("&&"));
        l->setText(antes + QLatin1Char('&') + despues);
    }
}

bool TeclaAltSinUso(const QKeyEvent* k) {
    const Qt::KeyboardModifiers m = k->modifiers();
    if (!(m & Qt::AltModifier) || (m & Qt::ControlModifier)) return false;
    const QString t = k->text();
    return !t.isEmpty() && t.at(0).isPrint();
}
