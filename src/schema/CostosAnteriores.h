#pragma once
// The cost steps of a database from before the stock they count was kept in base units and
// before every stock posting marked its place among the writes of the costs.

namespace zelbo::esquema {

/// Brings the cost steps already stored to what the postings write today: the stock each
/// average met and what each operation moved, in base units; and a mark for each live operation
/// that moved the counted stock of a product without a step of its cost, placed among that
/// cost's steps where its movement key falls (a purchase posted before purchases kept their
/// steps gets a mark of its own kind: it wrote the cost unrecorded).
void AnotarCostosAnteriores();

} // namespace zelbo::esquema
