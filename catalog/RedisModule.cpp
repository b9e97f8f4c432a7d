// The module redis: no functions, one class, Client, whose methods are
// named after the Redis commands they stand for.

#include "NormalModule.h"

namespace {

// The empty braces are the function list. A script can do nothing with redis:: but create a
// Client, and every command then goes through that object.
constexpr CatalogModule kRedisModule = {"redis", "redis module: Redis client", "import redis", {}};

// The constructor takes no address. A new Client is not yet connected, so connect() has to come
// before the commands, followed by auth() where the server asks for a password.
constexpr CatalogCtor kClientCtors[] = {
    {"", "Redis client for connecting to and operating a Redis server.",
     "var redis = new redis::Client()"}};
// Watch the units and ranges when editing rows. expire counts seconds and pexpire milliseconds, so
// expire("k",10) and pexpire("k",1000 * 10) both give ten seconds; ttl and pttl differ in the same
// way. List ranges include both ends and negative indexes count from the tail, so lrange("k",0,-1)
// returns the whole list and zrange("k",0,3) up to four members. A count of 0 in lrem removes
// every equal value. flushAll empties all databases, flushDB just the selected one.
constexpr CatalogFunc kClientMethods[] = {
    {"connect", "ip, port, outtime", "", "",
     "Connect to a Redis server, outtime is the timeout in milliseconds. Returns true on success.",
     "redis.connect(\"127.0.0.1\",6379,5000)"},
    {"close", "", "", "", "Close the Redis connection.", "redis.close()"},
    {"auth", "pwd", "", "", "Authenticate with the server password, returns true on success.",
     "redis.auth(\"846\")"},
    {"select", "dbIdx", "", "", "Select a Redis database by index.", "redis.select(0)"},
    {"ping", "", "", "", "Ping the server, returns true if the server is reachable.",
     "redis.ping()"},
    {"dbSize", "", "", "", "Get the number of keys in the current database.",
     "var cnt = redis.dbSize()"},
    {"save", "", "", "", "Synchronously save the dataset to disk.", "redis.save()"},
    {"bgSave", "", "", "", "Save the dataset to disk in the background.", "redis.bgSave()"},
    {"flushAll", "", "", "", "Remove all keys from all databases.", "redis.flushAll()"},
    {"flushDB", "", "", "", "Remove all keys from the current database.", "redis.flushDB()"},
    {"lastSave", "", "", "", "Get the Unix timestamp of the last successful save.",
     "var t = redis.lastSave()"},
    {"exists", "k", "", "", "Check whether the given key exists, returns true if it does.",
     "redis.exists(\"k\")"},
    {"delete", "k", "", "", "Delete the given key, returns true on success.",
     "redis.delete(\"k\")"},
    {"expire", "k, t", "", "", "set expire time.(second)", "redis.expire(\"k\",10)"},
    {"pexpire", "k, t", "", "", "set expire time.(millsecond)", "redis.pexpire(\"k\",1000 * 10)"},
    {"persist", "k", "", "", "remove expire time.", "redis.persist(\"k\")"},
    {"move", "k, dbIdx", "", "", "move data to other db.", "redis.move(\"k\",1)"},
    {"ttl", "k", "", "", "get expire time.(second)", "redis.ttl(\"k\")"},
    {"pttl", "k", "", "", "get expire time.(millsecond)", "redis.pttl(\"k\")"},
    {"type", "k", "", "", "get key type.", "redis.type(\"k\")"},
    {"set", "k, v", "", "", "set key value.", "redis.set(\"k\",\"v'\")\r\nredis.set(\"k2\",100)"},
    {"get", "k", "", "", "get key value.", "var v = redis.get(\"k\")"},
    {"getBytes", "k", "", "", "get key value.return ByteArray", "var v = redis.getBytes(\"k\")"},
    {"incr", "k", "", "", "incr", "redis.incr(\"k\")"},
    {"incrBy", "k, num", "", "", "incrBy num", "redis.incrBy(\"k\",10)"},
    {"incrByFloat", "k, num", "", "", "incrBy float num", "redis.incrByFloat(\"k\",10.5)"},
    {"decr", "k", "", "", "decr", "redis.decr(\"k\")"},
    {"decrBy", "k, num", "", "", "decrBy num", "redis.decrBy(\"k\",10)"},
    {"append", "k, v", "", "", "append", "redis.append(\"k\",\"111\")"},
    {"hset", "k, f, v", "", "", "set field value", "redis.hset(\"k\",\"f\",\"111\")"},
    {"hget", "k, f", "", "", "get field value", "redis.hget(\"k\",\"f\")"},
    {"hgetBytes", "k, f", "", "", "get field value.return ByteArray",
     "redis.hgetBytes(\"k\",\"f\")"},
    {"hexists", "k, f", "", "", "check field", "redis.hexists(\"k\",\"f\")"},
    {"hlen", "k", "", "", "get field count", "redis.hlen(\"k\")"},
    {"hkeys", "k", "", "", "get all field name.reutrn Array", "redis.hkeys(\"k\")"},
    {"hvals", "k", "", "", "get all field value.reutrn Array", "redis.hvals(\"k\")"},
    {"hgetAll", "k", "", "", "get all field name and value.reutrn Array", "redis.hgetAll(\"k\")"},
    {"hdel", "k, f", "", "", "delete field", "redis.hdel(\"k\",\"f\")"},
    {"llen", "k", "", "", "get key list cnt", "redis.llen(\"k\")"},
    {"lrange", "k, start, stop", "", "", "get value. [start - stop]", "redis.lrange(\"k\",0,-1)"},
    {"rpush", "k, v", "", "", "rpush value.", "redis.rpush(\"k\",\"1\")"},
    {"lpush", "k, v", "", "", "lpush value.", "redis.lpush(\"k\",\"1\")"},
    {"lindex", "k, idx", "", "", "get idx value.", "redis.lindex(\"k\",\"1\")"},
    {"linsertAfter", "k, v, new_v", "", "", "insert newv after the v.",
     "redis.linsertAfter(\"k\",\"1\",\"2\")"},
    {"linsertBefore", "k, v, new_v", "", "", "insert newv before the v.",
     "redis.linsertBefore(\"k\",\"1\",\"2\")"},
    {"lpop", "k", "", "", "remove and return the head value.", "redis.lpop(\"k\")"},
    {"rpop", "k", "", "", "remove and return the last value.", "redis.rpop(\"k\")"},
    {"lrem", "k, cnt, v", "", "", "remove the value in the list that are equal to the v",
     "redis.lrem(\"k\",0,\"1\")"},
    {"lset", "k, idx, v", "", "", "set idx value", "redis.lset(\"k\",0,\"1\")"},
    {"sadd", "k, v", "", "", "add v to set", "redis.sadd(\"k\",\"1\")"},
    {"scard", "k, v", "", "", "get value cnt", "redis.scard(\"k\")"},
    {"srem", "k, v", "", "", "remove value", "redis.srem(\"k\",\"1\")"},
    {"smembers", "k", "", "", "get all value.return Array", "var array = redis.smembers(\"k\")"},
    {"spop", "k", "", "", "remove and return a rand value", "redis.spop(\"k\")"},
    {"srandMember", "k", "", "", "return a rand value", "redis.srandMember(\"k\")"},
    {"sinter", "k1, k2", "", "", "returns the intersection of all given sets",
     "redis.sinter(\"k1\",\"k2\")"},
    {"sunion", "k1, k2", "", "", "returns the union of all given sets",
     "redis.sunion(\"k1\",\"k2\")"},
    {"sdiff", "k1, k2", "", "", "returns the difference set of all given sets",
     "redis.sdiff(\"k1\",\"k2\")"},
    {"zadd", "k, s, v", "", "", "zadd value", "redis.zadd(\"k\",0,\"666\")"},
    {"zcard", "k", "", "", "get value count", "redis.zcard(\"k\")"},
    {"zcount", "k, min, max", "", "", "get value count. [min - max]", "redis.zcount(\"k\")"},
    {"zrange", "k, start, stop", "", "", "get value. [start - stop]", "redis.zrange(\"k\",0,3)"},
    {"zrevrange", "k, start, stop", "", "", "get value. reverse order[start - stop]",
     "redis.zrevrange(\"k\",0,3)"},
    {"zscore", "k, v", "", "", "get score.", "redis.zscore(\"k\",\"666\")"},
    {"zrank", "k, v", "", "", "get score idx.", "redis.zrank(\"k\",\"666\")"},
    {"zrevrank", "k, v", "", "", "get score idx.reverse order", "redis.zrevrank(\"k\",\"666\")"},
};
// Unlike the logger classes, this one fills the third field, with "lib/redis"; the socket classes
// keep the name of their native library in that same field. The class name is bare and the module
// field is "redis", which together give the redis::Client that scripts write. The module field
// must therefore match the name in kRedisModule.
constexpr CatalogClass kClientClass = {"Client",       true,    "lib/redis", kClientCtors,
                                       kClientMethods, "redis", {}};

}  // namespace

// The same three steps as for the logger module: create the module, attach its class, store it.
// Another class would be attached before the last step.
void NormalModule::AddRedisModule() {
  // One pointer runs through the whole method, so the class is attached to the very module that is
  // stored below.
  ModuleStruct *module = NewModule(kRedisModule);
  // Adds Client to this module's own classes; without this call the module would be stored with
  // neither functions nor classes.
  AddRedisClass(module);
  // Kept last so that whatever reads the stored module finds Client already in it.
  StoreModule(module);
}

// Kept apart from AddRedisModule so that the class can be attached to whichever module the caller
// passes; it does not store the module itself.
void NormalModule::AddRedisClass(ModuleStruct *module) { AddModuleClass(module, kClientClass); }
