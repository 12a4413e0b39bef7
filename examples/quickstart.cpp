// Quick start in C++: build 1 + 2, which folds into 3 as it is built, and print the graph.
#include <qorgraph.hpp>

#include <cstdio>

int main() {
    qorgraph::PoolScope pool; // first: folded texts and reals are interned in the pool
    qorgraph::Graph graph(16);

    // A literal takes part in folding once it is marked constant.
    const qorgraph::Node one = graph.integer(1, 1).constant();
    const qorgraph::Node two = graph.integer(2, 1).constant();

    // Handles read through the graph's current array: they stay good as it grows.
    const qorgraph::Node sum = graph.binary(qorgraph::Op::Add, one, two);
    std::printf("1 + 2 is node %u: %s %d\n", sum.index(), sum.type_name(), sum.integer());
    graph.print();
    return 0; // the graph is deleted, then the pool
}
