# The two commands a player or developer needs: `make run` and `make test`;
# `make package` builds the Debian package. All three install the Debian
# packages that are missing first.
BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
BENCH_BUILD ?= build-release

.PHONY: all deps configure build run test bench fuzz package clean

all: build

deps:
	@./scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build
	./$(BUILD)/kolvane

# The whole suite, as CI runs it: a warning anywhere fails the build.
test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKOLVANE_WERROR=ON
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Builds Release into $(BENCH_BUILD) and runs every benchmark (about a minute);
# the figures go to build/bench/results.json.
bench: deps
	@$(MAKE) --no-print-directory build BUILD=$(BENCH_BUILD) BUILD_TYPE=Release
	./bench/run_bench.sh $(BENCH_BUILD)

# Every fuzz target for FUZZ_SECONDS each (10 minutes by default), in the
# fuzzing tree $(BUILD)/fuzz; new inputs and crashes stay there.
FUZZ_SECONDS ?= 600
fuzz: deps
	./tests/fuzz/run_fuzzers.sh all $(CURDIR) $(CURDIR)/$(BUILD)/fuzz $(FUZZ_SECONDS)

# A Debian package of the game in $(BUILD): kolvane_<version>_<arch>.deb.
package: deps
	@$(MAKE) --no-print-directory build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
