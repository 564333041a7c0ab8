/*
 * Assembles a keyed archive object by object in a libplist array and turns it into binary at the
 * end. A caller adds the leaves first, passes their UIDs on to array or object, and gives the UID
 * of the outermost one to bytes, which uses the builder up. The typed methods make a node and hand
 * it to add, while objectOf starts those that need a class.
 */
#pragma once

#include <QByteArray>

#include <plist/plist.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Builds a keyed archive with libplist calls alone, the way the format lays
// it out, so that the reader is checked against bytes our writer did not
// make. Each add returns the new object's UID; 0 is nothing.
class PlistArchiveBuilder {
public:
    using Fields = std::vector<std::pair<std::string, uint64_t>>;

    PlistArchiveBuilder()
    {
        m_objects = plist_new_array();
        // Takes place 0, so that 0 can mean nothing and the first object added gets UID 1.
        plist_array_append_item(m_objects, plist_new_string("$null"));
    }
    ~PlistArchiveBuilder()
    {
        // Null once bytes has given the array away.
        if (m_objects)
            plist_free(m_objects);
    }
    // The builder owns m_objects through a bare handle, so a copy would free the same array a
    // second time.
    PlistArchiveBuilder(const PlistArchiveBuilder&) = delete;
    PlistArchiveBuilder& operator=(const PlistArchiveBuilder&) = delete;

    // Values are not looked up: adding the same number twice makes two objects with two UIDs.
    uint64_t integer(int64_t value) { return add(plist_new_uint(static_cast<uint64_t>(value))); }
    uint64_t real(double value) { return add(plist_new_real(value)); }
    uint64_t boolean(bool value) { return add(plist_new_bool(value)); }
    uint64_t text(const char* value) { return add(plist_new_string(value)); }
    uint64_t date(double secondsSince2001)
    {
        plist_t object = objectOf("NSDate");
        plist_dict_set_item(object, "NS.time", plist_new_real(secondsSince2001));
        return add(object);
    }
    uint64_t timeOfDay(int hour, int minute, int second)
    {
        plist_t object = objectOf("NSDateComponents");
        plist_dict_set_item(object, "NS.hour", plist_new_uint(hour));
        plist_dict_set_item(object, "NS.minute", plist_new_uint(minute));
        plist_dict_set_item(object, "NS.second", plist_new_uint(second));
        return add(object);
    }
    uint64_t array(const std::vector<uint64_t>& uids, const char* className = "NSArray")
    {
        plist_t object = objectOf(className);
        plist_t items = plist_new_array();
        for (uint64_t uid : uids)
            plist_array_append_item(items, plist_new_uid(uid));
        plist_dict_set_item(object, "NS.objects", items);
        return add(object);
    }
    // In a new builder the values 4 and 9 get the UIDs 1 and 2, the description of NSArray gets 3
    // and the array itself 4, which is returned.
    uint64_t integers(std::initializer_list<int64_t> values)
    {
        std::vector<uint64_t> uids;
        for (int64_t value : values)
            uids.push_back(integer(value));
        return array(uids);
    }
    uint64_t object(const char* className, const Fields& fields)
    {
        plist_t object = objectOf(className);
        for (const auto& [key, uid] : fields)
            plist_dict_set_item(object, key.c_str(), plist_new_uid(uid));
        return add(object);
    }
    // An object whose field refers to the object itself.
    uint64_t selfReferring(const char* className, const char* key)
    {
        const uint64_t uid = plist_array_get_size(m_objects);
        plist_t object = objectOf(className);
        plist_dict_set_item(object, key, plist_new_uid(uid));
        return add(object);
    }

    QByteArray bytes(uint64_t root)
    {
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_dict_set_item(top, "$version", plist_new_uint(100000));
        plist_t topDictionary = plist_new_dict();
        plist_dict_set_item(topDictionary, "root", plist_new_uid(root));
        plist_dict_set_item(top, "$top", topDictionary);
        plist_dict_set_item(top, "$objects", m_objects);
        // The dictionary owns the array from here on and plist_free(top) releases it, so the
        // destructor must not. Nothing can be added to this builder afterwards.
        m_objects = nullptr;
        char* data = nullptr;
        uint32_t length = 0;
        plist_to_bin(top, &data, &length);
        // QByteArray copies the bytes, so libplist's buffer can be freed straight after.
        QByteArray result(data, static_cast<qsizetype>(length));
        plist_to_bin_free(data);
        plist_free(top);
        return result;
    }

private:
    // The array takes over the node, and the node's index in it is the UID.
    uint64_t add(plist_t node)
    {
        plist_array_append_item(m_objects, node);
        return plist_array_get_size(m_objects) - 1;
    }
    // Starts an object of the class, writing the class description on first use and referring to
    // the same one after that. The new object is not yet in m_objects: the caller fills it in and
    // passes it to add, which gives it an owner.
    plist_t objectOf(const std::string& className)
    {
        auto found = m_classes.find(className);
        if (found == m_classes.end()) {
            plist_t description = plist_new_dict();
            plist_dict_set_item(description, "$classname", plist_new_string(className.c_str()));
            plist_t chain = plist_new_array();
            plist_array_append_item(chain, plist_new_string(className.c_str()));
            // The chain names just the class and NSObject, even for a class such as NSMutableArray
            // that has others in between.
            plist_array_append_item(chain, plist_new_string("NSObject"));
            plist_dict_set_item(description, "$classes", chain);
            found = m_classes.emplace(className, add(description)).first;
        }
        plist_t object = plist_new_dict();
        plist_dict_set_item(object, "$class", plist_new_uid(found->second));
        return object;
    }

    plist_t m_objects = nullptr;
    std::map<std::string, uint64_t> m_classes;
};
