# `make run` builds and starts the game; `make check` runs the fast tests,
# `make test` all of them; `make package` builds the Debian package. Each
# first installs the Debian packages it needs that are missing. The build
# trees are those of CMakePresets.json: build/ (dev), build-release/,
# build/asan, build/tsan, build/layers and build/fuzz.
JOBS ?= $(shell nproc)

.PHONY: all build run check test bench fuzz package clean

all: build

# The dev tree: everything, assertions on.
build:
	@./scripts/install-deps check
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

# The game, its file-dialog helper and the level tool only, optimised, in
# build-release/
run:
	@./scripts/install-deps run
	cmake --preset release >/dev/null
	cmake --build --preset run -j $(JOBS)
	./build-release/kolvane

# The fast tier: unit and scripted-host tests and the fuzz corpora replayed,
# built and run in the dev tree.
check:
	@./scripts/install-deps check
	./scripts/run-tree check $(JOBS)

# Everything: the dev tree's whole suite (unit, corpus, install, soak, e2e),
# then the fast tier under AddressSanitizer + UBSan and under ThreadSanitizer
# (less the level generator's tests there: one thread, minutes under TSan),
# then the layering check (every room a shared library that must link on its
# own; built, not run: about a minute), then each fuzz target for a minute.
# Every tree runs even when an earlier one failed; CTest names each failing
# test. As CI runs it, a compiler warning in any tree fails the build
# (KOLVANE_WERROR).
test:
	@./scripts/install-deps test
	@rm -f build/failed-tests.txt; failed=""; \
	for tier in dev asan tsan layers fuzz; do \
	  echo "== $$tier"; \
	  KOLVANE_WERROR=ON ./scripts/run-tree $$tier $(JOBS) || failed="$$failed $$tier"; \
	done; \
	if [ -n "$$failed" ]; then \
	  [ -f build/failed-tests.txt ] && sed 's/^/failed tests in /' build/failed-tests.txt; \
	  echo "failed:$$failed"; exit 1; \
	fi

# Builds build-release/ and runs every benchmark (about three minutes); the
# figures go to build/bench/results.json. Fails when a figure is missing or
# misses its target, naming each.
bench:
	@./scripts/install-deps test
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	./bench/run_bench.sh build-release

# Every fuzz target for FUZZ_SECONDS each (10 minutes by default), in the
# fuzzing tree build/fuzz; new inputs and crashes stay there.
FUZZ_SECONDS ?= 600
fuzz:
	@./scripts/install-deps test
	KOLVANE_JOBS=$(JOBS) ./tests/fuzz/run_fuzzers.sh all $(CURDIR) $(CURDIR)/build/fuzz $(FUZZ_SECONDS)

# A Debian package of the game in build-release/: kolvane_<version>_<arch>.deb.
package:
	@./scripts/install-deps test
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target package

clean:
	rm -rf build build-release
