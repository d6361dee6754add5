/*
 * Gives every caller the same notifier, built on first use.
 */
#include "CountryDataNews.h"

CountryDataNews& CountryDataNews::Instance() {
    static CountryDataNews news;
    return news;
}
