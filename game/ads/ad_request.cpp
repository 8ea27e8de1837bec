/*
 * The builder fills one AdRequest through chained calls, and describe() flattens a request into a
 * single line. List setters append, so repeated calls add up, while the single-value setters
 * replace what was there. build() returns a copy, so the builder can go on being changed
 * afterwards.
 */
#include "game/ads/ad_request.h"

#include <cstdio>

namespace game::ads {

namespace {

std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "-";
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : ",") + i;
    return out;
}

const char* genderName(Gender g) {
    switch (g) {
        case Gender::Male:
            return "male";
        case Gender::Female:
            return "female";
        case Gender::Unknown:
            // Unknown shares the return after the switch, which also serves a value outside the
            // enum.
            break;
    }
    return "-";
}

}  // namespace

std::string AdRequest::describe() const {
    std::string date = "-";
    if (birthday) {
        char buf[32];
        // snprintf stops at the end of the buffer, so oversized numbers are cut short.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", birthday->year, birthday->month, birthday->day);
        date = buf;
    }
    std::vector<std::string> pairs;
    for (const auto& [k, v] : extras) pairs.push_back(k + ":" + v);
    // `childDirected` has three states: the outer test asks whether it was set, the inner one
    // reads the answer.
    return "devices=" + joined(testDevices) + " keywords=" + joined(keywords) +
           " gender=" + genderName(gender) + " birthday=" + date +
           " child=" + (childDirected ? (*childDirected ? "yes" : "no") : "-") + " extras=" + joined(pairs);
}

AdRequestBuilder& AdRequestBuilder::addTestDevice(std::string id) {
    request_.testDevices.push_back(std::move(id));
    return *this;
}
AdRequestBuilder& AdRequestBuilder::addKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
}
AdRequestBuilder& AdRequestBuilder::setGender(Gender gender) {
    request_.gender = gender;
    return *this;
}
AdRequestBuilder& AdRequestBuilder::setBirthday(BirthDate date) {
    request_.birthday = date;
    return *this;
}
AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected = childDirected;
    return *this;
}
AdRequestBuilder& AdRequestBuilder::addExtra(std::string key, std::string value) {
    // A key added twice stays as two entries.
    request_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

}  // namespace game::ads
