/*
 * Prints a small well-formed PDF and then, for four empty or broken inputs, the message loading
 * throws or OK; it asserts nothing, so the output is for reading.
 */
#include "FicherosPrueba.h"
#include <gtest/gtest.h>
#include <cstdio>
using namespace pruebas_pdf;
static QString msg(const QByteArray& b) { try { cargar(b); return "OK"; } catch (const std::exception& e) { return QString::fromUtf8(e.what()); } }
TEST(Sonda, X) {
  Objetos o = paginas({"Uno"});
  QByteArray base = construir(o);
  std::printf("%s\n", base.constData());
  QList<QByteArray> casos = {
    "", "<< /A 1 >>", "%PDF-1.4\nxx", "%PDF-1.4\n1 0 obj\n<< >>\nendobj\nstartxref\n9\n%%EOF",
  };
  for (auto& c : casos) std::printf("[%s] -> %s\n", c.left(20).constData(), msg(c).toUtf8().constData());
}
