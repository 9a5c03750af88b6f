#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace testing_support {

TempProgramFolder::TempProgramFolder() {
    const QStringList folders = {QStringLiteral("Sol·licituds"), QStringLiteral("Llistats"), QStringLiteral("Plantillas"),
                                 QStringLiteral("Ajuda"),        QStringLiteral("PDF"),      QStringLiteral("java/temporals"),
                                 QStringLiteral("log")};
    for (const QString& f : folders) QDir().mkpath(dir_.path() + '/' + f);
    plat::setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder() { plat::setProgramFolder(QString()); }

QString TempProgramFolder::path() const { return dir_.path() + '/'; }
QString TempProgramFolder::file(const QString& relative) const { return path() + relative; }

void TempProgramFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << p.toStdString();
    f.write(bytes);
}

QByteArray TempProgramFolder::read(const QString& relative) const {
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void TempProgramFolder::copyFromBuild(const QString& relative) const {
    QString src = QStringLiteral(ZERIVA_BIN_DIR) + '/' + relative;
    if (relative == QLatin1String("conf.bd")) src = QStringLiteral(ZERIVA_SHIPPED_DIR "/conf.bd");
    else if (relative == QLatin1String("Llistats/primera.bd"))
        src = QStringLiteral(ZERIVA_SOURCE_DIR "/data/Llistats/primera.bd");
    const QString dst = file(relative);
    QDir().mkpath(QFileInfo(dst).absolutePath());
    QFile::remove(dst);
    if (!QFile::copy(src, dst)) ADD_FAILURE() << "cannot copy " << src.toStdString();
}

MessageRecorder::MessageRecorder(bool allowUnexpected) : allowUnexpected_(allowUnexpected) {
    plat::setMessageResponder([this](const plat::MsgRequest& r) {
        shown_.push_back(r);
        if (!answers_.empty()) {
            const std::optional<plat::MsgResult> a = answers_.front();
            answers_.pop_front();
            return a.value_or(r.escapeButton);
        }
        if (!allowUnexpected_)
            ADD_FAILURE() << "unexpected message box: [" << r.caption.toStdString() << "] " << r.text.toStdString();
        return (r.buttons == plat::MsgButtons::YesNo || r.buttons == plat::MsgButtons::YesNoCancel) ? plat::MsgResult::Yes
                                                                                                    : plat::MsgResult::Ok;
    });
}

MessageRecorder::~MessageRecorder() { installDefaultMessageResponder(); }

void MessageRecorder::answer(plat::MsgResult r) { answers_.push_back(r); }
void MessageRecorder::answerEscape() { answers_.push_back(std::nullopt); }

QStringList MessageRecorder::texts() const {
    QStringList l;
    for (const auto& r : shown_) l << r.text;
    return l;
}

ModalDriver::ModalDriver() {
    plat::setModalHook([this](QDialog* d) {
        ++shownCount_;
        if (handlers_.empty()) {
            ADD_FAILURE() << "unexpected modal dialog: " << d->windowTitle().toStdString();
            d->reject();
            return;
        }
        auto h = std::move(handlers_.front());
        handlers_.pop_front();
        h(d);
    });
}

ModalDriver::~ModalDriver() {
    if (!handlers_.empty()) ADD_FAILURE() << handlers_.size() << " expected modal dialog(s) never shown";
    installDefaultModalHook();
}

void ModalDriver::then(std::function<void(QDialog*)> handler) { handlers_.push_back(std::move(handler)); }

ChooserDriver::ChooserDriver() {
    plat::setChooserHook([this](const plat::ChooserRequest& r) {
        requests_.push_back(r);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected file chooser: " << r.caption.toStdString();
            return QString();
        }
        QString a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

ChooserDriver::~ChooserDriver() { installDefaultChooserHook(); }
void ChooserDriver::then(const QString& answer) { answers_.push_back(answer); }

void installDefaultMessageResponder() {
    plat::setMessageResponder([](const plat::MsgRequest& r) {
        ADD_FAILURE() << "message box with no recorder: [" << r.caption.toStdString() << "] " << r.text.toStdString();
        return (r.buttons == plat::MsgButtons::YesNo || r.buttons == plat::MsgButtons::YesNoCancel) ? plat::MsgResult::No
                                                                                                    : plat::MsgResult::Ok;
    });
}

void installDefaultModalHook() {
    plat::setModalHook([](QDialog* d) {
        ADD_FAILURE() << "modal dialog with no driver: " << d->windowTitle().toStdString();
        d->reject();
    });
}

void installDefaultChooserHook() {
    plat::setChooserHook([](const plat::ChooserRequest& r) {
        ADD_FAILURE() << "file chooser with no driver: " << r.caption.toStdString();
        return QString();
    });
}

void installDefaultResponders() {
    installDefaultMessageResponder();
    installDefaultModalHook();
    installDefaultChooserHook();
}

QList<QWidget*> CicloTab(QWidget* ventana) {
    QList<QWidget*> ciclo;
    QWidget* inicio = ventana ? ventana->focusWidget() : nullptr;
    for (QWidget* w = inicio; w && ciclo.size() < 60;) {
        ciclo << w;
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        if (w == inicio || (w && w->window() != ventana)) break;
    }
    return ciclo;
}

QList<QWidget*> BotonesHabilitados(QWidget* ventana) {
    QList<QWidget*> botones;
    for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(ventana) || !b->isEnabled() || b->window() != ventana) continue;
        if (b->objectName() == QLatin1String("qt_toolbar_ext_button")) continue;
        if (auto* r = qobject_cast<QRadioButton*>(b); r && r->autoExclusive() && !r->isChecked()) continue;
        botones << b;
    }
    return botones;
}

QWidget* PrimerCampo(QWidget* ventana) {
    QWidget* boton = nullptr;
    for (QWidget* w = ventana->nextInFocusChain(); w && w != ventana; w = w->nextInFocusChain()) {
        if (w->window() != ventana || w->focusProxy() || !w->isVisibleTo(ventana) || !w->isEnabled()) continue;
        const bool esBoton = qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w);
        if (esBoton) {
            if (!boton && (w->focusPolicy() != Qt::NoFocus || qobject_cast<QToolBar*>(w->parentWidget()))) boton = w;
            continue;
        }
        if (w->focusPolicy() & Qt::TabFocus) return w;
    }
    return boton;
}

}  // namespace testing_support
