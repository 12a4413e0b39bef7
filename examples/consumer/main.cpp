// The consumer of main.c in C++, through qorgraph.hpp and qorerr.hpp: the
// same folds, the same warning, the same output.
#include <qorerr.hpp>
#include <qorgraph.hpp>

#include <cstdio>

int main() {
    qorgraph::WarningScope warnings([](const qorgraph::Warning& warning) {
        std::printf("warning 0x%08X at line %d\n", static_cast<unsigned>(warning.code),
                    warning.line);
    });
    qorgraph::PoolScope pool;
    qorgraph::Graph graph(16);
    std::printf("qorgraph 0x%08lX\n", qorgraph::version());

    using qorgraph::Op;
    const qorgraph::Node product =
        graph.binary(Op::Multiply, graph.integer(6, 7).constant(), graph.integer(7, 7).constant());
    const REAL64* real = product.real();
    std::printf("6 * 7 = %.*f\n", real->decimals, real->value);

    const qorgraph::Node quotient =
        graph.binary(Op::Divide, graph.integer(1, 7).constant(), graph.integer(0, 7).constant());
    std::printf("1 / 0 stays an %s\n", quotient.type_name());
    return 0;
}
