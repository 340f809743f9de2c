/*
 * Parses stock settings and prints bytes on a fresh printer; a setting that does not parse fails
 * the test yet yields a default stock.
 */
#include "render_fixture.h"

#include <gtest/gtest.h>

namespace zorix::render {

paper::Stock stock_of(std::string_view setting) {
    const auto stock = paper::parse_stock(setting);
    EXPECT_TRUE(stock) << setting;
    return stock.value_or(paper::Stock{});
}

std::vector<paper::Page> printed_pages(std::string_view bytes) {
    paper::DotMatrixPrinter printer;
    printer.print(bytes);
    return printer.pages();
}

} // namespace zorix::render
